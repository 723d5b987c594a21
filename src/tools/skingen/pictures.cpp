/*
 * Paints the program's pictures: the main window, four pages, three dialogs, the skin folder's
 * files, the icons and the installer's side picture, placing each control by the layout tables the
 * windows use. A painter takes a Look and changes only the controls with it, leaving the
 * background alike in every look. ResourceBitmaps, ResourceIcons, InstallerPictures and SkinFiles
 * return lists that pair an id or name and a size with a paint callback. Nothing is drawn until a
 * caller runs those callbacks on a canvas; At binds a look into a painter for those lists.
 */
#include "tools/skingen/pictures.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/skin_files.h"
#include "tools/skingen/mouse_picture.h"
#include "tools/skingen/widgets.h"
#include "win/res/event_icons.h"
#include "win/res/resource.h"

namespace skingen {

using namespace theme;
namespace L = tarn::layout;

namespace {

// Each side moves out by `by`, and a negative value shrinks the rectangle; {10,10,20,20} by 1
// gives {9,9,21,21}.
Rect Inflate(const Rect& r, int by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// ---- main window ----

void ProfileTab(Canvas& c, const L::main_window::Outline& outline, Look look) {
  cairo_t* cr = c.Cr();
  cairo_new_path(cr);
  // The outline's points form a closed polygon, with the first line_to acting as a move_to on the
  // new path.
  for (int i = 0; i < outline.count; ++i) cairo_line_to(cr, outline.points[i].x, outline.points[i].y);
  cairo_close_path(cr);
  // The gradient uses fixed page rows 438 to 468, not the tab's own outline, so every tab shades
  // over the same rows.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 438, 0, 468);
  Colour top = Rgb(30, 34, 38), bottom = Rgb(16, 18, 21);
  if (look == Look::kHover) top = Rgb(40, 62, 76), bottom = Rgb(22, 36, 45);
  if (look == Look::kPressed) top = kAccent, bottom = kAccentDark;
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  // Only the normal look gets the quiet frame edge; hover and pressed get the accent edge.
  Colour edge = look == Look::kNormal ? kFrameLight : kAccentLight;
  cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void MainWindow(Canvas& c, Look look) {
  namespace M = L::main_window;
  Backdrop(c, M::kTitleHeight);
  c.Text("KELVO", M::kMakerName, 15, kAccent, Canvas::Align::kLeft, true);
  c.Text("TARN", M::kProductName, 15, kTextBright, Canvas::Align::kLeft);
  c.Text("gaming mouse configurator", M::kTagline, 10, kText, Canvas::Align::kLeft);
  WindowButton(c, M::kMinimise, look, Glyph::kMinimise);
  WindowButton(c, M::kClose, look, Glyph::kClose);

  // Page tab strip.
  const Rect& strip = M::kTabStrip;
  c.Fill(strip, Rgb(14, 16, 19));
  c.Line(strip.left, strip.bottom + 0.5, strip.right, strip.bottom + 0.5, Rgb(38, 44, 50));
  const Glyph tabGlyphs[4] = {Glyph::kMouse, Glyph::kGauge, Glyph::kBulb, Glyph::kMacro};
  // The four tabs are paired by index with the four glyphs, and every tab is drawn in the
  // picture's look. Pressed adds an accent bar 2 pixels high, 3 pixels above the bottom edge and 3
  // pixels in from each side.
  for (int i = 0; i < 4; ++i) {
    const Rect& r = M::kPageTabs[i];
    if (look == Look::kHover) c.FillRounded(r, 3, Rgb(30, 40, 48));
    if (look == Look::kPressed) {
      c.FillRounded(r, 3, Rgb(16, 44, 58));
      c.Fill(Rect{r.left + 3, r.bottom - 3, r.right - 3, r.bottom - 1}, kAccent);
    }
    // The glyph sits 1 pixel above the tab's centre.
    DrawGlyph(c, tabGlyphs[i], (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0 - 1, 16, GlyphColour(look));
  }

  // Page area: the pages cover it, but it shows while they are created.
  c.Fill(M::kPageArea, Rgb(12, 14, 16));

  // Profile bar.
  const Rect& bar = M::kProfileBar;
  c.VerticalGradient(bar, Rgb(16, 18, 21), Rgb(8, 9, 11));
  c.Line(bar.left, bar.top + 0.5, bar.right, bar.top + 0.5, Rgb(38, 44, 50));
  for (const auto& tab : M::kProfileTabs) ProfileTab(c, tab, look);
  Field(c, M::kNameEdit);
  c.Fill(M::kNameEdit, Shared(L::palette::kNameField));
  CheckBox(c, M::kAutoSwitchBox, look);
  // The program button takes its normal look from the pressed picture: a quiet field there.
  Rect program = M::kProgramButton;
  // Pressed and normal draw the button alike; only hover gets the accent outline.
  if (look == Look::kHover) {
    c.FillRounded(program, 2, kFieldHover);
    c.StrokeRounded(program, 2, kAccent);
  } else {
    c.FillRounded(program, 2, kField);
    c.StrokeRounded(program, 2, kFrame);
  }
  PushButton(c, M::kApply, look);
  PushButton(c, M::kReset, look);
}

// ---- button page ----

// The hot spot's mark on the control: a small dot; lit, the control glows around it.
void HotSpot(Canvas& c, int control, const Rect& r, Look look) {
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  // At rest the spot is a dark ring (radius 4.5) under a small accent dot (2.6).
  if (look == Look::kNormal) {
    c.Circle(cx, cy, 4.5, Rgb(0, 0, 0, 0.55), true);
    c.Circle(cx, cy, 2.6, kAccent, true);
    return;
  }
  // The glow is drawn first so the dot stays on top, lighter around its edge and a larger white
  // one (3.2).
  LightMouseControl(c, control, r, look);
  c.Circle(cx, cy, 4.5, Rgb(0, 0, 0, 0.35), true);
  c.Circle(cx, cy, 3.2, kWhite, true);
}

void ButtonPage(Canvas& c, Look look) {
  namespace B = L::button_page;
  PageBackdrop(c);
  GroupFrame(c, B::kLabelGroup);
  MouseDrawing(c);
  // The leader lines, the same in every look. One see-through colour: quiet on the page, still seen on the mouse,
  // and no brighter where two lines cross.
  std::vector<std::vector<Vertex>> leaders;
  // Seven controls: each leader line's points are copied into a vertex list so that one Polylines
  // call draws them all in one colour.
  for (int i = 0; i < 7; ++i) {
    const B::LeaderLine line = B::Leader(i);
    leaders.emplace_back();
    for (int k = 0; k < line.count; ++k) leaders.back().push_back({line.points[k].x, line.points[k].y});
  }
  c.Polylines(leaders, Rgb(96, 110, 118, 0.5));
  for (int i = 0; i < 7; ++i) {
    const Rect& label = B::kLabels[i];
    // Label slot: the field the caption is drawn on, and a small number at its left.
    SlotFace(c, label, look);
    char number[4];
    // Four bytes hold the numbers 1 to 7 and their terminator.
    std::snprintf(number, sizeof(number), "%d", i + 1);
    // The numbers belong to no control: the same in every look, like the rest of the background.
    c.Text(number, Rect{B::kNumberLeft, label.top, B::kNumberRight, label.bottom}, 10, kText);
    HotSpot(c, i, B::kHotSpots[i], look);
  }
}

// ---- performance page ----

void PerformancePage(Canvas& c, Look look) {
  namespace P = L::performance_page;
  PageBackdrop(c);
  for (const Rect& group : P::kGroups) GroupFrame(c, group);
  // Sensitivity scale: a rail under the boxes.
  const Rect& rail = P::kSensitivityRail;
  const double railY = rail.top + 0.5;
  c.Line(rail.left, railY, rail.right, railY, kFrame, 2);
  // Eight boxes, each labelled with its value, with a dot on the rail under its centre: the frame
  // colour at rest, the accent when lit.
  for (int i = 0; i < 8; ++i) {
    const Rect& r = P::kSensitivityBoxes[i];
    char text[8];
    std::snprintf(text, sizeof(text), "%d", P::kSensitivityValues[i]);
    LabelBox(c, r, look, text, 10);
    c.Circle((r.left + r.right) / 2.0, railY, 2.5, look == Look::kNormal ? kFrameLight : kAccent, true);
  }
  for (int i = 0; i < 3; ++i) LabelBox(c, P::kRates[i], look, P::kRateLabels[i], 11);
  CheckBox(c, P::kPrecisionBox, look);

  // Pointer speed: groove, a tick per step and the step numbers above it.
  const Rect& s = P::kSpeedSlider;
  // The slider thumb's width comes from the skin file, so the ticks run from thumb / 2 inside the
  // left edge to thumb / 2 inside the right edge, the span the thumb's centre can take.
  const int thumb = L::skin_files::kSliderThumbSize.width;
  double grooveY = s.bottom - 5;
  // The groove is 4 pixels high, centred 5 above the slider's bottom and 2 in from each side.
  c.FillRounded(Rect{s.left + 2, static_cast<int>(grooveY) - 2, s.right - 2, static_cast<int>(grooveY) + 2}, 2,
                Rgb(6, 7, 8));
  for (int v = P::kSpeedMinimum; v <= P::kSpeedMaximum; ++v) {
    // With left 0, width 200, thumb 10 and the steps 1 to 20, step 1 sits at x 5, step 20 at 195,
    // and step 10 at 5 + 190 × 9 / 19 = 95. The maximum must exceed the minimum.
    double x = s.left + thumb / 2.0 +
               (s.Width() - thumb) * static_cast<double>(v - P::kSpeedMinimum) / (P::kSpeedMaximum - P::kSpeedMinimum);
    // Step 1 and every multiple of 5 get a longer, lighter tick and a two-digit number ("05") in a
    // 20-pixel box centred above it.
    bool major = v == 1 || v % 5 == 0;
    c.Line(x, s.top + 2, x, s.top + (major ? 7 : 5), major ? kFrameLight : kFrame);
    if (major) {
      char text[4];
      std::snprintf(text, sizeof(text), "%02d", v);
      c.Text(text, Rect{static_cast<int>(x) - 10, s.top - 10, static_cast<int>(x) + 10, s.top}, 8, kText);
    }
  }
}

// ---- lighting page ----

void Swatch(Canvas& c, const Rect& r, unsigned colour, Look look) {
  // The colour chip sits 4 pixels inside the swatch. Hover rings it in white 1 pixel inside,
  // pressed in a 2-wide accent ring, with a check mark added.
  Rect chip{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  if (look == Look::kHover) c.StrokeRounded(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 4, kWhite);
  if (look == Look::kPressed) c.StrokeRounded(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 4, kAccentLight, 2);
  c.FillRounded(chip, 3, FromColorRef(colour));
  c.StrokeRounded(chip, 3, Rgb(0, 0, 0, 0.5));
  if (look == Look::kPressed) {
    DrawGlyph(c, Glyph::kCheck, (chip.left + chip.right) / 2.0, (chip.top + chip.bottom) / 2.0, 10, kWhite);
  }
}

void LightingPage(Canvas& c, Look look) {
  namespace G = L::lighting_page;
  PageBackdrop(c);
  for (const Rect& group : G::kGroups) GroupFrame(c, group);
  Radio(c, G::kPresetChoice, look);
  Radio(c, G::kCustomChoice, look);
  for (int k = 0; k < G::kSwatchCount; ++k) Swatch(c, G::Swatch(k), G::kPresetColours[k], look);

  Field(c, G::kColourBox);
  const Colour ends[3] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    const Rect& s = G::kSliders[i];
    int y = s.bottom - 6;
    // Each channel's ramp runs from near-black at the slider's left to pure red, green or blue at
    // its right. The bar is 4 high, centred 6 above the bottom and 4 in from each side, so its
    // ends stop short of the ramp's.
    cairo_pattern_t* ramp = cairo_pattern_create_linear(s.left, 0, s.right, 0);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.05, 0.05, 0.05);
    cairo_pattern_add_color_stop_rgb(ramp, 1, ends[i].r, ends[i].g, ends[i].b);
    cairo_set_source(c.Cr(), ramp);
    cairo_rectangle(c.Cr(), s.left + 4, y - 2, s.Width() - 8, 4);
    cairo_fill(c.Cr());
    cairo_pattern_destroy(ramp);
    Field(c, G::kColourEdits[i]);
    c.Fill(G::kColourEdits[i], kField);
  }
  // The spectrum the page picks colours from: pure hues from left to right.
  const Rect& sp = G::kSpectrum;
  // One column per pixel, coloured by the layout's SpectrumHue for that x.
  for (int x = sp.left; x < sp.right; ++x) {
    const G::Hue hue = G::SpectrumHue(x);
    c.Fill(Rect{x, sp.top, x + 1, sp.bottom}, Colour{hue.red, hue.green, hue.blue});
  }
  // A square-cornered line drawn 1 pixel outside the spectrum.
  c.StrokeRounded(Inflate(sp, 1), 0, kFrameLight);

  for (const Rect& mode : G::kModes) Radio(c, mode, look);
  for (const Rect& box : {G::kBrightnessEdit, G::kSpeedEdit}) {
    Field(c, box);
    c.Fill(box, kField);
  }
  ToolButton(c, G::kBrightnessUp, look, Glyph::kUp);
  ToolButton(c, G::kBrightnessDown, look, Glyph::kDown);
  ToolButton(c, G::kSpeedUp, look, Glyph::kUp);
  ToolButton(c, G::kSpeedDown, look, Glyph::kDown);
}

// ---- macro page ----

void MacroPage(Canvas& c, Look look) {
  namespace K = L::macro_page;
  PageBackdrop(c);
  for (const Rect& group : K::kGroups) GroupFrame(c, group);
  Field(c, K::kMacroList);
  c.Fill(K::kMacroList, Shared(L::palette::kBlack));
  Field(c, K::kEventList);
  c.Fill(K::kEventList, Shared(L::palette::kBlack));
  ToolButton(c, K::kNewMacro, look, Glyph::kPlus);
  ToolButton(c, K::kDeleteMacro, look, Glyph::kMinus);
  ToolButton(c, K::kInsertEvent, look, Glyph::kInsert);
  ToolButton(c, K::kDeleteEvent, look, Glyph::kCross);
  ToolButton(c, K::kModifyEvent, look, Glyph::kPencil);
  PushButton(c, K::kRecord, look);
  CheckBox(c, K::kNoDelayCheck, look);
  Field(c, K::kLoopEdit);
  c.Fill(K::kLoopEdit, Shared(L::palette::kEditField));
  // The hover picture is also what the two panels show while they cover the insert and modify editor, so
  // it holds none of the editor's controls: a closed editor shows the bare group, frame line included. OK
  // shows its hover by its white caption alone, as anything drawn there would stand in the closed panel.
  if (look == Look::kHover) return;
  // Normal and pressed both draw the editor's controls.
  Radio(c, K::kKeyChoice, look);
  Radio(c, K::kDelayChoice, look);
  Field(c, K::kValueEdit);
  c.Fill(K::kValueEdit, Shared(L::palette::kEditField));
  PushButton(c, K::kOk, look);
}

// ---- dialogs ----

void InfoBox(Canvas& c, Look look, bool twoButtons) {
  namespace I = L::info_box;
  Backdrop(c, 30);
  WindowButton(c, I::kClose, look, Glyph::kClose);
  DrawGlyph(c, Glyph::kInfo, I::kSignCentre.x, I::kSignCentre.y, I::kSignSize, kAccent);
  // Two buttons use the OK position beside Cancel; one button uses the OK-alone position.
  if (twoButtons) {
    PushButton(c, I::kOkWithCancel, look);
    PushButton(c, I::kCancel, look);
  } else {
    PushButton(c, I::kOkAlone, look);
  }
}

void ComboDialog(Canvas& c, Look look) {
  namespace C = L::combo_dialog;
  Backdrop(c, 28);
  WindowButton(c, C::kClose, look, Glyph::kClose);
  // Four indicator boxes, labelled from kIndicatorNames and drawn in the picture's look.
  for (int i = 0; i < 4; ++i) LabelBox(c, C::kIndicators[i], look, C::kIndicatorNames[i], 10);
  c.Text("+", C::kPlus, 20, kFrameLight);
  Field(c, C::kKeyArea);
  c.Fill(C::kKeyArea, kField);
  PushButton(c, C::kOk, look);
}

void MacroPicker(Canvas& c, Look look) {
  namespace P = L::macro_picker;
  Backdrop(c, 27);
  WindowButton(c, P::kClose, look, Glyph::kClose);
  Field(c, P::kList);
  c.Fill(P::kList, Shared(L::palette::kPickerField));
  PushButton(c, P::kOk, look);
}

// ---- skin folder ----

void SliderThumb(Canvas& c) {
  // The body sits 1 pixel inside the canvas, and the accent line runs down its middle 4 pixels
  // from each end.
  Rect body{1, 1, c.Width() - 1, c.Height() - 1};
  c.VerticalGradient(body, Rgb(210, 220, 226), Rgb(120, 134, 142), 3);
  c.StrokeRounded(body, 3, Rgb(40, 48, 54));
  c.Line(c.Width() / 2.0, 4, c.Width() / 2.0, c.Height() - 4, kAccent, 2);
}

void ProgressWindow(Canvas& c, bool filled) {
  namespace Q = L::progress;
  Backdrop(c, 0);
  Field(c, Q::kBar);
  c.Fill(Q::kBar, Rgb(6, 7, 8));
  // Filled, the bar gets an accent gradient and light stripes every 8 pixels from 6 inside its
  // left edge, each leaning 4 pixels left from top to bottom.
  if (filled) {
    c.VerticalGradient(Q::kBar, kAccentLight, kAccent);
    for (int x = Q::kBar.left + 6; x < Q::kBar.right; x += 8) {
      c.Line(x, Q::kBar.top, x - 4, Q::kBar.bottom, Rgb(255, 255, 255, 0.15), 2);
    }
  }
}

void EventIcon(Canvas& c, int kind, bool selected) {
  Colour colour = selected ? kAccent : Rgb(110, 125, 132);
  // Kind 2 and 3 are arrows and any other kind is a clock. The arrows' tip sits at y 2 (up) or 14
  // (down), their shoulders span x 2 to 14 at y 8, and the shaft runs between x 5.5 and 10.5 to
  // the far end.
  if (kind == 2 || kind == 3) {  // key release: arrow up; key press: arrow down
    bool up = kind == 2;
    cairo_t* cr = c.Cr();
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    double tip = up ? 2 : 14, base = up ? 8 : 8;
    cairo_move_to(cr, 8, tip);
    cairo_line_to(cr, 14, base);
    cairo_line_to(cr, 10.5, base);
    cairo_line_to(cr, 10.5, up ? 14 : 2);
    cairo_line_to(cr, 5.5, up ? 14 : 2);
    cairo_line_to(cr, 5.5, base);
    cairo_line_to(cr, 2, base);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else {  // delay: a clock
    // A ring of radius 6.3, a hand up to (8, 4) and one to (11, 9.5).
    c.Circle(8, 8, 6.3, colour, false, 1.6);
    c.Line(8, 8, 8, 4, colour, 1.5);
    c.Line(8, 8, 11, 9.5, colour, 1.5);
  }
}

void MenuPicture(Canvas& c, Look look, bool hasSub) {
  Rect all{0, 0, c.Width(), c.Height()};
  // Hover adds a 3-pixel accent stripe on the left, and each look gets a dark line on its bottom
  // row.
  if (look == Look::kNormal) c.VerticalGradient(all, Rgb(24, 27, 31), Rgb(18, 21, 24));
  if (look == Look::kHover) {
    c.VerticalGradient(all, Rgb(34, 56, 70), Rgb(22, 38, 48));
    c.Fill(Rect{0, 0, 3, c.Height()}, kAccent);
  }
  if (look == Look::kPressed) c.VerticalGradient(all, kAccent, kAccentDark);
  c.Line(0, c.Height() - 0.5, c.Width(), c.Height() - 0.5, Rgb(10, 11, 13));
  // The submenu arrow is a right-pointing triangle 5 wide and 8 high, 12 pixels from the right
  // edge, white unless the look is normal.
  if (hasSub) {
    cairo_t* cr = c.Cr();
    Colour a = look == Look::kNormal ? kText : kWhite;
    cairo_set_source_rgb(cr, a.r, a.g, a.b);
    double x = c.Width() - 12, y = c.Height() / 2.0;
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x + 5, y);
    cairo_line_to(cr, x, y + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// ---- icons ----

void AppIcon(Canvas& c) {
  // Icon frames are square, so the width stands for both sides, and the glyph takes 70 % of it.
  double s = c.Width();
  Rect all{0, 0, c.Width(), c.Height()};
  c.VerticalGradient(all, kAccentLight, kAccentDark, s / 5);
  DrawGlyph(c, Glyph::kMouse, s / 2, s / 2, s * 0.7, kWhite);
}

void ConfigIcon(Canvas& c) {
  double s = c.Width();
  c.FillRounded(Rect{0, 0, c.Width(), c.Height()}, s / 5, Rgb(40, 48, 54));
  DrawGlyph(c, Glyph::kMouse, s / 2, s / 2, s * 0.7, kAccentLight);
}

void ExitIcon(Canvas& c) {
  double s = c.Width();
  c.FillRounded(Rect{0, 0, c.Width(), c.Height()}, s / 5, Rgb(150, 40, 40));
  cairo_t* cr = c.Cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The width is s / 9 but at least 1.5: about 1.78 at 16 pixels, 28.4 at 256.
  cairo_set_line_width(cr, std::max(1.5, s / 9));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The ring leaves a gap of 0.7 radians on each side of its top, where the bar from 16 % to 50 %
  // of the height passes through.
  cairo_arc(cr, s / 2, s / 2 + s * 0.04, s * 0.28, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
  cairo_stroke(cr);
  cairo_move_to(cr, s / 2, s * 0.16);
  cairo_line_to(cr, s / 2, s * 0.5);
  cairo_stroke(cr);
}

// The painter and the look are copied into the callback.
template <class Fn>
std::function<void(Canvas&)> At(Fn fn, Look look) {
  return [fn, look](Canvas& c) { fn(c, look); };
}

void SetupWizardSide(Canvas& c) {
  Backdrop(c, 0);
  const double w = c.Width();
  // The program's icon, large, over the name as the main window's title bar writes it.
  const double size = 72, left = (w - size) / 2, top = 70;
  c.VerticalGradient(Rect{int(left), int(top), int(left + size), int(top + size)}, kAccentLight, kAccentDark, size / 5);
  DrawGlyph(c, Glyph::kMouse, w / 2, top + size / 2, size * 0.7, kWhite);
  // The two names meet at the middle: the first is right-aligned up to w / 2 + 4 (86), the second
  // starts at w / 2 + 10 (92).
  c.Text("KELVO", Rect{0, 160, int(w / 2) + 4, 184}, 15, kAccent, Canvas::Align::kRight, true);
  c.Text("TARN", Rect{int(w / 2) + 10, 160, int(w), 184}, 15, kTextBright, Canvas::Align::kLeft);
  c.Text("gaming mouse configurator", Rect{0, 186, int(w), 204}, 10, kText);
  c.Line(24, 230.5, w - 24, 230.5, Rgb(36, 42, 47));
}

}  // namespace

std::vector<BitmapPicture> ResourceBitmaps() {
  const Look N = Look::kNormal, H = Look::kHover, P = Look::kPressed;
  // info binds the button count, leaving a painter that At can then bind to a look.
  auto info = [](bool two) { return [two](Canvas& c, Look look) { InfoBox(c, look, two); }; };
  const L::Size main = L::main_window::kSize, buttons = L::button_page::kSize,
                performance = L::performance_page::kSize, lighting = L::lighting_page::kSize,
                box = L::info_box::kSize, macros = L::macro_page::kSize, combo = L::combo_dialog::kSize,
                picker = L::macro_picker::kSize;
  std::vector<BitmapPicture> pictures{
      {IDB_MAIN_PRESSED, main, At(MainWindow, P)},
      {IDB_MAIN_NORMAL, main, At(MainWindow, N)},
      {IDB_MAIN_HOVER, main, At(MainWindow, H)},
      {IDB_BUTTON_PAGE_HOVER, buttons, At(ButtonPage, H)},
      {IDB_BUTTON_PAGE_PRESSED, buttons, At(ButtonPage, P)},
      {IDB_BUTTON_PAGE_NORMAL, buttons, At(ButtonPage, N)},
      {IDB_PERFORMANCE_HOVER, performance, At(PerformancePage, H)},
      {IDB_PERFORMANCE_PRESSED, performance, At(PerformancePage, P)},
      {IDB_PERFORMANCE_NORMAL, performance, At(PerformancePage, N)},
      {IDB_LIGHTING_HOVER, lighting, At(LightingPage, H)},
      {IDB_LIGHTING_PRESSED, lighting, At(LightingPage, P)},
      {IDB_LIGHTING_NORMAL, lighting, At(LightingPage, N)},
      {IDB_INFO_ONE_HOVER, box, At(info(false), H)},
      {IDB_INFO_TWO_PRESSED, box, At(info(true), P)},
      {IDB_INFO_ONE_PRESSED, box, At(info(false), P)},
      {IDB_INFO_TWO_NORMAL, box, At(info(true), N)},
      {IDB_INFO_ONE_NORMAL, box, At(info(false), N)},
      {IDB_INFO_TWO_HOVER, box, At(info(true), H)},
      {IDB_MACRO_PAGE_HOVER, macros, At(MacroPage, H)},
      {IDB_MACRO_PAGE_PRESSED, macros, At(MacroPage, P)},
      {IDB_MACRO_PAGE_NORMAL, macros, At(MacroPage, N)},
      {IDB_COMBO_HOVER, combo, At(ComboDialog, H)},
      {IDB_COMBO_PRESSED, combo, At(ComboDialog, P)},
      {IDB_COMBO_NORMAL, combo, At(ComboDialog, N)},
      {IDB_PICKER_HOVER, picker, At(MacroPicker, H)},
      {IDB_PICKER_PRESSED, picker, At(MacroPicker, P)},
      {IDB_PICKER_NORMAL, picker, At(MacroPicker, N)},
  };
  // The same icons as the skin folder's, for the lists to draw without reading files.
  for (int kind = 2; kind <= 4; ++kind) {
    for (int selected = 0; selected < 2; ++selected) {
      pictures.push_back({tarn::resources::kEventIconIds[kind - 2][selected], L::skin_files::kEventIconSize,
                          [kind, selected](Canvas& c) { EventIcon(c, kind, selected != 0); }, true});
    }
  }
  return pictures;
}

std::vector<IconPicture> ResourceIcons() {
  // Only the main icon sets the flag that gives it the longer list of frame sizes.
  return {{IDI_MAIN, AppIcon, true}, {IDI_TRAY_EXIT, ExitIcon}, {IDI_TRAY_CONFIG, ConfigIcon}};
}

// 164 by 314, written as a 24-bit BMP under the name setup-wizard.
std::vector<InstallerPicture> InstallerPictures() { return {{"setup-wizard", 164, 314, SetupWizardSide}}; }

std::vector<SkinFile> SkinFiles() {
  namespace F = L::skin_files;
  std::vector<SkinFile> files;
  // The fields are folder, name, width, height, bmp flag, painter, scaled width and scaled PNG
  // name; zero and empty keep the 100 % width and name at every scale.
  files.push_back({F::kIconFolder, F::kSliderThumb, F::kSliderThumbSize.width, F::kSliderThumbSize.height, false,
                   SliderThumb, 0, ""});
  files.push_back({F::kProgressFolder, F::kProgressNormal, L::progress::kSize.width, L::progress::kSize.height, false,
                   [](Canvas& c) { ProgressWindow(c, false); }, 0, ""});
  files.push_back({F::kProgressFolder, F::kProgressOver, L::progress::kSize.width, L::progress::kSize.height, false,
                   [](Canvas& c) { ProgressWindow(c, true); }, 0, ""});
  // The same six event icons as the resources, drawn by the same EventIcon.
  for (int kind = 2; kind <= 4; ++kind) {
    for (int selected = 0; selected < 2; ++selected) {
      files.push_back({F::kMacroEditorFolder, F::kEventIcons[kind - 2][selected], F::kEventIconSize.width,
                       F::kEventIconSize.height, false,
                       [kind, selected](Canvas& c) { EventIcon(c, kind, selected != 0); }, 0, ""});
    }
  }
  const Look looks[3] = {Look::kNormal, Look::kHover, Look::kPressed};
  // Pictures 0 to 2 are normal, hover and pressed without a submenu arrow; 3 to 5 are the same
  // with it. Only these are BMPs, and at other scales they become PNGs named from
  // kScaledMenuPictures, kScaledMenuPictureWidth wide.
  for (int i = 0; i < 6; ++i) {
    Look look = looks[i % 3];
    bool sub = i >= 3;
    files.push_back({F::kMenuFolder, F::kMenuPictures[i], F::kMenuPictureSize.width, F::kMenuPictureSize.height, true,
                     [look, sub](Canvas& c) { MenuPicture(c, look, sub); }, F::kScaledMenuPictureWidth,
                     F::kScaledMenuPictures[i]});
  }
  return files;
}

}  // namespace skingen
