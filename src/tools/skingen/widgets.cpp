/*
 * Draws the pieces of the skin pictures onto a Canvas: backdrops, buttons, check boxes, radios,
 * field faces and line glyphs, mostly chosen by a Look (normal, hover, pressed). The pieces build
 * on each other: ToolButton paints a PushButton and then a glyph, WindowButton and CheckBox call
 * DrawGlyph, and LabelBox takes its text colour from SlotFace. Colours are theme constants or Rgb
 * values. Only DrawGlyph talks to cairo directly, and it saves and restores the cairo state around
 * its work, so the caller's source colour, line width and caps are unchanged afterwards.
 */
#include "tools/skingen/widgets.h"

#include <cmath>

namespace skingen {

using namespace theme;

// The strip's two edge lines sit on half-pixel y values, which centres each one on a pixel row.
// For titleHeight 24 the dark line lands on row 23 and the light one on row 24. A titleHeight of 0
// or less skips the strip entirely.
void Backdrop(Canvas& c, int titleHeight) {
  Rect all{0, 0, c.Width(), c.Height()};
  c.VerticalGradient(all, kPanelTop, kPanelBottom);
  if (titleHeight > 0) {
    c.VerticalGradient(Rect{0, 0, c.Width(), titleHeight}, Rgb(30, 35, 40), Rgb(18, 21, 24));
    c.Line(0, titleHeight - 0.5, c.Width(), titleHeight - 0.5, Rgb(6, 7, 8));
    c.Line(0, titleHeight + 0.5, c.Width(), titleHeight + 0.5, Rgb(36, 42, 47));
  }
  // The outer frame colour goes on the edge, then a near-black line one pixel inside it, so the
  // frame reads as two pixels thick.
  c.StrokeRounded(all, 0, kFrame);
  c.StrokeRounded(Rect{1, 1, c.Width() - 1, c.Height() - 1}, 0, Rgb(4, 5, 6));
}

// The default branch covers kNormal and any other look.
Colour GlyphColour(Look look) {
  switch (look) {
    case Look::kHover: return kWhite;
    case Look::kPressed: return kAccentLight;
    default: return Rgb(120, 136, 144);
  }
}

void PushButton(Canvas& c, const Rect& r, Look look) {
  // The face is inset by one pixel so that its stroke stays inside r.
  Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  switch (look) {
    case Look::kNormal:
      c.VerticalGradient(inner, Rgb(34, 39, 44), Rgb(20, 23, 26), 3);
      c.StrokeRounded(inner, 3, kFrame);
      break;
    case Look::kHover:
      c.VerticalGradient(inner, Rgb(38, 62, 76), Rgb(22, 38, 48), 3);
      c.StrokeRounded(inner, 3, kAccent);
      break;
    case Look::kPressed:
      // Pressed runs the gradient from dark at the top to accent at the bottom, the reverse of the
      // lighter-on-top normal and hover faces.
      c.VerticalGradient(inner, kAccentDark, kAccent, 3);
      c.StrokeRounded(inner, 3, kAccentLight);
      break;
  }
}

void WindowButton(Canvas& c, const Rect& r, Look look, Glyph glyph) {
  Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  // The normal look paints no face, only the glyph; the close button gets red faces on hover and
  // press, the others grey or accent.
  if (look == Look::kHover) c.FillRounded(inner, 3, glyph == Glyph::kClose ? Rgb(150, 36, 36) : Rgb(40, 50, 58));
  if (look == Look::kPressed) c.FillRounded(inner, 3, glyph == Glyph::kClose ? Rgb(100, 20, 20) : kAccentDark);
  // The glyph is always 10 across, whatever the size of r.
  DrawGlyph(c, glyph, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, 10, GlyphColour(look));
}

void ToolButton(Canvas& c, const Rect& r, Look look, Glyph glyph) {
  PushButton(c, r, look);
  // The glyph scales with the button, for example 0.45 × 16 = 7.2 for a 20 × 16 button; when
  // pressed it is drawn white instead of GlyphColour's accent.
  double size = std::min(r.Width(), r.Height()) * 0.45;
  DrawGlyph(c, glyph, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, size,
            look == Look::kPressed ? kWhite : GlyphColour(look));
}

void CheckBox(Canvas& c, const Rect& r, Look look) {
  // The box is a square two pixels shorter than r's short side, centred with integer division: a
  // 16 × 13 rect gives side 11, offset 2 across and 1 down.
  int side = std::min(r.Width(), r.Height()) - 2;
  Rect box{r.left + (r.Width() - side) / 2, r.top + (r.Height() - side) / 2, 0, 0};
  box.right = box.left + side;
  box.bottom = box.top + side;
  c.FillRounded(box, 2, look == Look::kPressed ? kAccent : kField);
  c.StrokeRounded(box, 2, look == Look::kNormal ? kFrameLight : kAccentLight);
  if (look == Look::kPressed) {
    DrawGlyph(c, Glyph::kCheck, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0, side * 0.6, kWhite);
  }
}

void Radio(Canvas& c, const Rect& r, Look look) {
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  // For a 16 × 16 rect the radius is 16 / 2 − 2.5 = 5.5.
  double radius = std::min(r.Width(), r.Height()) / 2.0 - 2.5;
  c.Circle(cx, cy, radius, kField, true);
  c.Circle(cx, cy, radius, look == Look::kNormal ? kFrameLight : kAccentLight, false, 1.2);
  // Pressed adds a bright dot at half the radius; hover adds a dimmer dot at 0.35 of it.
  if (look == Look::kPressed) c.Circle(cx, cy, radius * 0.5, kAccentLight, true);
  if (look == Look::kHover) c.Circle(cx, cy, radius * 0.35, Rgb(60, 90, 105), true);
}

void PageBackdrop(Canvas& c) { c.VerticalGradient(Rect{0, 0, c.Width(), c.Height()}, Rgb(16, 18, 21), Rgb(10, 11, 13)); }

Colour SlotFace(Canvas& c, const Rect& r, Look look) {
  switch (look) {
    case Look::kNormal:
      c.FillRounded(r, 2, kField);
      c.StrokeRounded(r, 2, kFrame);
      return kText;
    case Look::kHover:
      c.FillRounded(r, 2, kFieldHover);
      c.StrokeRounded(r, 2, kAccent);
      return kWhite;
    // Any look other than normal or hover gets the pressed face: a gradient with no stroke.
    default:
      c.VerticalGradient(r, kAccent, kAccentDark, 2);
      return kWhite;
  }
}

void LabelBox(Canvas& c, const Rect& r, Look look, const char* text, double size) {
  Colour textColour = SlotFace(c, r, look);
  c.Text(text, r, size, textColour, Canvas::Align::kCentre, look == Look::kPressed);
}

void Field(Canvas& c, const Rect& r) {
  // Both the fill and the frame lie outside r, up to two pixels beyond it, so the caller must
  // leave that margin around r.
  c.Fill(Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, Rgb(4, 4, 5));
  c.StrokeRounded(Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, 1, kFrame);
}

void GroupFrame(Canvas& c, const Rect& r) {
  // The 0.85 alpha lets the backdrop show faintly through the group.
  c.FillRounded(r, 4, Rgb(16, 18, 21, 0.85));
  c.StrokeRounded(r, 4, Rgb(34, 40, 45));
}

void DrawGlyph(Canvas& c, Glyph glyph, double cx, double cy, double s, Colour colour) {
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
  // The line width follows the size but never drops below 1.2: s = 14 gives 2, while s = 7 gives
  // 1.2.
  cairo_set_line_width(cr, std::max(1.2, s / 7));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // h is half the size, so most shapes fit a square of side s centred on (cx, cy).
  const double h = s / 2;
  switch (glyph) {
    case Glyph::kNone: break;
    case Glyph::kClose:
    case Glyph::kCross:
      cairo_move_to(cr, cx - h, cy - h); cairo_line_to(cr, cx + h, cy + h);
      cairo_move_to(cr, cx + h, cy - h); cairo_line_to(cr, cx - h, cy + h);
      cairo_stroke(cr);
      break;
    case Glyph::kMinimise:
      cairo_move_to(cr, cx - h, cy + h * 0.6); cairo_line_to(cr, cx + h, cy + h * 0.6);
      cairo_stroke(cr);
      break;
    case Glyph::kPlus:
      cairo_move_to(cr, cx - h, cy); cairo_line_to(cr, cx + h, cy);
      cairo_move_to(cr, cx, cy - h); cairo_line_to(cr, cx, cy + h);
      cairo_stroke(cr);
      break;
    case Glyph::kMinus:
      cairo_move_to(cr, cx - h, cy); cairo_line_to(cr, cx + h, cy);
      cairo_stroke(cr);
      break;
    case Glyph::kInsert:  // a line with an arrow into it
      cairo_move_to(cr, cx - h, cy + h); cairo_line_to(cr, cx + h, cy + h);
      cairo_move_to(cr, cx, cy - h); cairo_line_to(cr, cx, cy + h * 0.4);
      cairo_move_to(cr, cx - h * 0.5, cy - h * 0.1); cairo_line_to(cr, cx, cy + h * 0.4);
      cairo_line_to(cr, cx + h * 0.5, cy - h * 0.1);
      cairo_stroke(cr);
      break;
    case Glyph::kPencil:
      cairo_move_to(cr, cx - h, cy + h); cairo_line_to(cr, cx - h * 0.7, cy + h * 0.2);
      cairo_line_to(cr, cx + h * 0.5, cy - h); cairo_line_to(cr, cx + h, cy - h * 0.5);
      cairo_line_to(cr, cx - h * 0.2, cy + h * 0.7); cairo_close_path(cr);
      cairo_stroke(cr);
      break;
    case Glyph::kUp:
    case Glyph::kDown: {
      // d flips the triangle: for kUp it is −1, so the apex lands at cy − 0.5h. Unlike the other
      // glyphs it is filled rather than stroked.
      double d = glyph == Glyph::kUp ? -1 : 1;
      cairo_move_to(cr, cx - h, cy - d * h * 0.5); cairo_line_to(cr, cx, cy + d * h * 0.5);
      cairo_line_to(cr, cx + h, cy - d * h * 0.5); cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case Glyph::kMouse:
      // A new sub-path keeps the first arc from being joined by a line to any current point.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy - h * 0.3, h * 0.65, M_PI, 2 * M_PI);
      cairo_line_to(cr, cx + h * 0.65, cy + h * 0.45);
      cairo_arc(cr, cx, cy + h * 0.45, h * 0.65, 0, M_PI);
      cairo_close_path(cr);
      cairo_move_to(cr, cx, cy - h * 0.95); cairo_line_to(cr, cx, cy - h * 0.25);
      cairo_stroke(cr);
      break;
    case Glyph::kGauge:
      cairo_arc(cr, cx, cy + h * 0.3, h, M_PI, 2 * M_PI);
      cairo_stroke(cr);
      cairo_move_to(cr, cx, cy + h * 0.3); cairo_line_to(cr, cx + h * 0.55, cy - h * 0.4);
      cairo_stroke(cr);
      c.Circle(cx, cy + h * 0.3, s / 10, colour, true);
      break;
    case Glyph::kBulb:
      cairo_arc(cr, cx, cy - h * 0.25, h * 0.6, M_PI * 0.8, M_PI * 2.2);
      cairo_line_to(cr, cx + h * 0.3, cy + h * 0.55);
      cairo_line_to(cr, cx - h * 0.3, cy + h * 0.55);
      cairo_close_path(cr);
      cairo_move_to(cr, cx - h * 0.3, cy + h * 0.85); cairo_line_to(cr, cx + h * 0.3, cy + h * 0.85);
      cairo_stroke(cr);
      break;
    case Glyph::kMacro:  // three stacked event bars
      for (int i = -1; i <= 1; ++i) {
        // The middle bar starts 0.4h further right, so it is shorter than the outer two.
        cairo_move_to(cr, cx - h + (i == 0 ? h * 0.4 : 0), cy + i * h * 0.6);
        cairo_line_to(cr, cx + h, cy + i * h * 0.6);
      }
      cairo_stroke(cr);
      break;
    case Glyph::kCheck:
      cairo_move_to(cr, cx - h, cy); cairo_line_to(cr, cx - h * 0.25, cy + h * 0.7);
      cairo_line_to(cr, cx + h, cy - h * 0.7);
      cairo_stroke(cr);
      break;
    case Glyph::kInfo:
      cairo_arc(cr, cx, cy, h, 0, 2 * M_PI);
      cairo_stroke(cr);
      cairo_move_to(cr, cx, cy - h * 0.1); cairo_line_to(cr, cx, cy + h * 0.5);
      cairo_stroke(cr);
      c.Circle(cx, cy - h * 0.45, s / 14, colour, true);
      break;
  }
  cairo_restore(cr);
}

}  // namespace skingen
