#pragma once
// The pieces every skin picture is made of, each drawn in one of the three looks.

#include "tools/skingen/canvas.h"

namespace skingen {

enum class Glyph { kNone, kClose, kMinimise, kPlus, kMinus, kInsert, kCross, kPencil, kUp, kDown, kMouse, kGauge,
                   kBulb, kMacro, kCheck, kInfo };

// The window's background: a dark gradient, a frame and a title strip of titleHeight (0 = none).
void Backdrop(Canvas& c, int titleHeight);
void PushButton(Canvas& c, const Rect& r, Look look);
void WindowButton(Canvas& c, const Rect& r, Look look, Glyph glyph);
void ToolButton(Canvas& c, const Rect& r, Look look, Glyph glyph);
void CheckBox(Canvas& c, const Rect& r, Look look);
void Radio(Canvas& c, const Rect& r, Look look);
// The background of a page: the main window's page area continues in it.
void PageBackdrop(Canvas& c);
// The face of a field-like control (label slot, value box) in a look; returns the colour for text on it.
Colour SlotFace(Canvas& c, const Rect& r, Look look);
// A caption painted into the picture itself, in the colour of the look.
void LabelBox(Canvas& c, const Rect& r, Look look, const char* text, double size);
// A sunken field, as under edits and lists.
void Field(Canvas& c, const Rect& r);
void GroupFrame(Canvas& c, const Rect& r);
void DrawGlyph(Canvas& c, Glyph glyph, double cx, double cy, double size, Colour colour);
Colour GlyphColour(Look look);

}  // namespace skingen
