/*
 * Draws the mouse on the button page with cairo, taking every outline, rectangle and curve from
 * the button_mouse tables and most of them in the mouse's own frame, which EnterFrame sets up from
 * those tables' axes and origin. MouseDrawing stacks the parts so that later ones paint over
 * earlier ones, and each part saves and restores the cairo state so the frame does not leak into
 * the next. LightMouseControl draws one control's part in accent colours into a group, then lets
 * it through a radial fade centred on the hot spot. FillWith and RaisedButton destroy the pattern
 * they are given, so each call needs a freshly created one.
 */
#include "tools/skingen/mouse_picture.h"

#include <algorithm>
#include <cmath>

#include "core/layout/button_mouse.h"

namespace skingen {

using namespace theme;
namespace M = tarn::layout::button_mouse;

namespace {

// Colour's four components go straight to cairo, alpha included.
void SetSource(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Further drawing in the mouse's frame (x right, y back), until the caller restores.
void EnterFrame(cairo_t* cr) {
  cairo_matrix_t frame;
  // Frame x maps to (kRightX, kRightY) on the page, frame y to (kBackX, kBackY), and frame (0, 0)
  // to (kOriginX, kOriginY). cairo_transform multiplies onto the current matrix, so an earlier
  // translate (as in Shadow) still applies.
  cairo_matrix_init(&frame, M::kRightX, M::kRightY, M::kBackX, M::kBackY, M::kOriginX, M::kOriginY);
  cairo_transform(cr, &frame);
}

// A smooth closed curve through the outline's points (Catmull-Rom turned into Bezier pieces).
void SmoothPath(cairo_t* cr, const M::Outline& o) {
  // The index wraps both ways, so i = -1 gives the last point and count + 1 gives point 1. The
  // outline needs at least one point, because at(0) is taken before the loop.
  auto at = [&o](int i) { return o.points[(i + o.count) % o.count]; };
  cairo_new_path(cr);
  cairo_move_to(cr, at(0).x, at(0).y);
  for (int i = 0; i < o.count; ++i) {
    const auto p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Each piece runs from p1 to p2 with control points p1 + (p2 - p0) / 6 and p2 - (p3 - p1) / 6.
    // For the square (0,0), (6,0), (6,6), (0,6), the piece from (6,0) to (6,6) gets controls (7,1)
    // and (7,5), so it bulges outward. The last piece ends at point 0, which closes the curve
    // smoothly.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0, p2.x - (p3.x - p1.x) / 6.0,
                   p2.y - (p3.y - p1.y) / 6.0, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const M::Outline& o) {
  cairo_new_path(cr);
  // The first line_to on the fresh path has no current point, so cairo treats it as a move_to.
  for (int i = 0; i < o.count; ++i) cairo_line_to(cr, o.points[i].x, o.points[i].y);
  cairo_close_path(cr);
}

void CapsulePath(cairo_t* cr, const Rect& r) {
  // Both ends are half circles of half the shorter side; a 14 by 26 rectangle gets radius 7, and a
  // square becomes a circle. cairo joins each arc to the previous one with a straight line.
  const double radius = std::min(r.Width(), r.Height()) / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, r.right - radius, r.top + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.left + radius, r.bottom - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.left + radius, r.top + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A gradient between two frame points, stops given as (offset, colour).
cairo_pattern_t* FrameGradient(double x0, double y0, double x1, double y1,
                               std::initializer_list<std::pair<double, Colour>> stops) {
  // cairo fixes a pattern to the user space that is current when it becomes the source, so points
  // given after EnterFrame are frame points.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [offset, c] : stops) cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
  return pattern;
}

// The function owns the pattern and destroys it after filling; cairo keeps its own reference while
// it is the source. preserve keeps the path for a stroke or fill that follows.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern, bool preserve = false) {
  cairo_set_source(cr, pattern);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void Shadow(cairo_t* cr) {
  cairo_save(cr);
  // The offset is applied before EnterFrame, so it moves the shadow 6 right and 10 down on the
  // page, not along the mouse's axes.
  cairo_translate(cr, 6, 10);
  EnterFrame(cr);
  SmoothPath(cr, M::kBody);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.30);
  cairo_fill_preserve(cr);
  // Seven strokes, widths 4 to 28, each at 4.5 % black over the 30 % fill. A point just outside
  // the outline lies under all seven strokes, while one 13 units out lies only under the 28-wide
  // stroke (half width 14), so the edge fades outward.
  for (double width = 4; width <= 28; width += 4) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.045);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
  }
  // The preserved path would otherwise stay for the next part's drawing.
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Cable(cairo_t* cr) {
  const auto& k = M::kCable;
  // The cable is drawn in page coordinates from the four Bezier points of kCable. cairo_stroke
  // clears the path, so each layer adds the curve again.
  auto curve = [&] {
    cairo_move_to(cr, k[0][0], k[0][1]);
    cairo_curve_to(cr, k[1][0], k[1][1], k[2][0], k[2][1], k[3][0], k[3][1]);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const struct {
    double width;
    Colour colour;
  } layers[] = {{8, Rgb(4, 5, 6)}, {6, Rgb(30, 34, 38)}, {2, Rgb(62, 70, 76, 0.7)}};
  for (const auto& layer : layers) {
    curve();
    SetSource(cr, layer.colour);
    cairo_set_line_width(cr, layer.width);
    cairo_stroke(cr);
  }
  // The round cap was set outside any save, so it is put back to cairo's default butt cap here.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The strain relief where the cable enters the front.
  cairo_save(cr);
  EnterFrame(cr);
  CapsulePath(cr, Rect{-7, -138, 7, -112});
  FillWith(cr, FrameGradient(-7, 0, 7, 0, {{0, Rgb(44, 50, 55)}, {0.5, Rgb(26, 29, 32)}, {1, Rgb(12, 13, 15)}}));
  // Three grooves across the relief, at y -134, -130 and -126.
  for (int y = -134; y <= -124; y += 4) {
    cairo_move_to(cr, -6, y);
    cairo_line_to(cr, 6, y);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Body(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  SmoothPath(cr, M::kBody);
  // cairo keeps the path through a restore, so the body's outline stays while the dome and rim
  // gradients below are read in page coordinates.
  cairo_restore(cr);  // the path stays; the light comes from the page's upper left
  cairo_pattern_t* dome = cairo_pattern_create_radial(498, 112, 8, 520, 130, 235);
  cairo_pattern_add_color_stop_rgb(dome, 0, 0.235, 0.26, 0.285);
  cairo_pattern_add_color_stop_rgb(dome, 0.5, 0.125, 0.14, 0.155);
  cairo_pattern_add_color_stop_rgb(dome, 1, 0.04, 0.045, 0.05);
  // The path is kept so that the rim stroke can follow the same outline.
  FillWith(cr, dome, true);
  // The rim: lit on the upper left, in shade on the lower right.
  cairo_pattern_t* rim = cairo_pattern_create_linear(380, 40, 600, 260);
  cairo_pattern_add_color_stop_rgba(rim, 0, 0.45, 0.5, 0.54, 1);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0.1, 0.11, 0.12, 1);
  cairo_set_source(cr, rim);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
}

void MainButtons(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  SmoothPath(cr, M::kBody);
  // The clip keeps the buttons' gloss, shade and seams inside the shell; the restore at the end
  // lifts it again.
  cairo_clip(cr);
  for (const auto& button : M::kMainButtons) {
    PolygonPath(cr, button);
    // A touch of gloss along each button, brightest halfway back.
    const double side = button.points[3].x < 0 ? -1 : 1;
    FillWith(cr, FrameGradient(0, -130, 0, 60, {{0, Rgb(255, 255, 255, 0.0)},
                                                  {0.55, Rgb(255, 255, 255, 0.055)},
                                                  {1, Rgb(255, 255, 255, 0.015)}}),
             true);
    FillWith(cr, FrameGradient(side * 12, 0, side * 70, 0, {{0, Rgb(0, 0, 0, 0.0)}, {1, Rgb(0, 0, 0, 0.18)}}), true);
    // The seams: a dark groove with a fine lit lip.
    cairo_set_source_rgba(cr, 0.01, 0.012, 0.014, 1);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1.2);
    cairo_set_source_rgba(cr, 0.5, 0.55, 0.6, 0.22);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void Wheel(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  const Rect& slot = M::kWheelSlot;
  CapsulePath(cr, slot);
  cairo_set_source_rgb(cr, 0.015, 0.017, 0.02);
  // The slot is filled almost black, then outlined with a faint light line.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.42, 0.47, 0.5, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The lit edges of the slot: the mouse's accent light.
  for (double x : {slot.left + 2.5, slot.right - 2.5}) {
    cairo_move_to(cr, x, slot.top + 9);
    cairo_line_to(cr, x, slot.bottom - 9);
  }
  SetSource(cr, Shared(tarn::layout::palette::kAccent, 0.55));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  // The wheel: a rubber cylinder, brightest where it rises highest.
  const Rect& w = M::kWheel;
  CapsulePath(cr, w);
  // Dark at the top and bottom, brightest at the middle, with the path kept for the clip.
  FillWith(cr, FrameGradient(0, w.top, 0, w.bottom, {{0, Rgb(10, 11, 12)}, {0.5, Rgb(70, 77, 83)}, {1, Rgb(10, 11, 12)}}),
           true);
  cairo_save(cr);
  // The clip keeps the ribs inside the wheel's rounded ends. Ribs start 3 below the top and repeat
  // every 4.2 while they are above bottom - 2; a wheel from 0 to 20 gets ribs at 3, 7.2, 11.4 and
  // 15.6.
  cairo_clip(cr);
  for (double y = w.top + 3; y < w.bottom - 2; y += 4.2) {
    cairo_move_to(cr, w.left, y);
    cairo_line_to(cr, w.right, y);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // A second, left-to-right shade over the ribs, still inside the clip.
  CapsulePath(cr, w);
  FillWith(cr, FrameGradient(w.left, 0, w.right, 0, {{0, Rgb(0, 0, 0, 0.35)}, {0.35, Rgb(255, 255, 255, 0.06)},
                                                     {1, Rgb(0, 0, 0, 0.45)}}));
  // The first restore lifts the clip and the second leaves the frame.
  cairo_restore(cr);
  cairo_restore(cr);
}

// A button standing out of the shell: its face, then a dark edge around it.
void RaisedButton(cairo_t* cr, const Rect& r, cairo_pattern_t* face) {
  // The face pattern passes to FillWith, which destroys it.
  CapsulePath(cr, r);
  FillWith(cr, face, true);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void SideButtons(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  for (const Rect& side : M::kSideButtons) {
    RaisedButton(cr, side, FrameGradient(side.left, 0, side.right, 0, {{0, Rgb(16, 18, 20)}, {0.6, Rgb(52, 58, 64)},
                                                                        {1, Rgb(34, 38, 42)}}));
  }
  cairo_restore(cr);
}

void SensitivityButton(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  const Rect& b = M::kSensitivityButton;
  RaisedButton(cr, b, FrameGradient(0, b.top, 0, b.bottom, {{0, Rgb(50, 56, 62)}, {1, Rgb(22, 25, 28)}}));
  // Its three level lights beside it.
  for (int level = 0; level < 3; ++level) {
    // Each dot starts a new sub-path, so no line joins it to the previous one. The dots sit 6
    // right of the button at 5, 11 and 17 below its top, and a single fill paints all three.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.right + 6, b.top + 5 + 6 * level, 1.4, 0, 2 * M_PI);
  }
  SetSource(cr, kAccent);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The maker's mark on the palm rest.
void Mark(cairo_t* cr) {
  cairo_save(cr);
  EnterFrame(cr);
  // Two chevrons, 8 units apart, placed in the frame by this translate; the miter join keeps their
  // points sharp.
  cairo_translate(cr, -22, 150);
  cairo_move_to(cr, -9, -6);
  cairo_line_to(cr, 0, 4);
  cairo_line_to(cr, 9, -6);
  cairo_move_to(cr, -9, 2);
  cairo_line_to(cr, 0, 12);
  cairo_line_to(cr, 9, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  SetSource(cr, Shared(tarn::layout::palette::kAccent, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The path of a control's part, in the frame.
void PartPath(cairo_t* cr, M::Part part) {
  // kMainButtons[0] and [1] are the left and right buttons, and kSideButtons[0] and [1] are back
  // and forward. kNone leaves the path empty, so nothing is lit.
  switch (part) {
    case M::Part::kLeftButton: PolygonPath(cr, M::kMainButtons[0]); break;
    case M::Part::kRightButton: PolygonPath(cr, M::kMainButtons[1]); break;
    case M::Part::kWheel: CapsulePath(cr, M::kWheel); break;
    case M::Part::kBackButton: CapsulePath(cr, M::kSideButtons[0]); break;
    case M::Part::kForwardButton: CapsulePath(cr, M::kSideButtons[1]); break;
    case M::Part::kSensitivityButton: CapsulePath(cr, M::kSensitivityButton); break;
    case M::Part::kNone: break;
  }
}

}  // namespace

void MouseDrawing(Canvas& c) {
  // Later parts paint over earlier ones: the shadow lies under everything and the cable under the
  // body.
  cairo_t* cr = c.Cr();
  Shadow(cr);
  Cable(cr);
  Body(cr);
  MainButtons(cr);
  Mark(cr);
  Wheel(cr);
  SensitivityButton(cr);
  SideButtons(cr);
}

void LightMouseControl(Canvas& c, int control, const Rect& spot, Look look) {
  cairo_t* cr = c.Cr();
  // control indexes kPartOfControl, so it must lie within that table.
  const M::Part part = M::kPartOfControl[control];
  const double cx = (spot.left + spot.right) / 2.0, cy = (spot.top + spot.bottom) / 2.0;
  // The fade ends one unit inside the spot's shorter half-side; a 30 by 24 spot gives reach 11.
  const double reach = std::min(spot.Width(), spot.Height()) / 2.0 - 1;
  const bool pressed = look == Look::kPressed;

  // The part is drawn into a group so that the fade below applies to its fill and its outline as
  // one picture.
  cairo_push_group(cr);
  cairo_save(cr);
  EnterFrame(cr);
  SmoothPath(cr, M::kBody);
  cairo_clip(cr);
  PartPath(cr, part);
  const Colour top = pressed ? kAccentLight : kAccent;
  const Colour bottom = pressed ? kAccent : kAccentDark;
  // The spot's centre is converted into the frame, and the gradient spans 20 frame units on each
  // side of it along the frame's y axis.
  const auto p = M::ToFrame(cx, cy);
  FillWith(cr, FrameGradient(p.x, p.y - 20, p.x, p.y + 20, {{0, top}, {1, bottom}}), true);
  SetSource(cr, pressed ? kWhite : kAccentLight);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The restore lifts the body clip before the mask, and the mask is placed in page coordinates
  // around the spot.
  cairo_pop_group_to_source(cr);
  // Full light around the spot's middle, none at its edge: the cut picture has no seam.
  cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
  // Only the alpha of the mask counts. Pressed runs 1.0, then 0.85 at 70 % of reach, then 0; hover
  // runs 0.9, 0.72, 0. Beyond reach cairo pads with the last stop, so the alpha stays at zero.
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, pressed ? 1.0 : 0.9);
  cairo_pattern_add_color_stop_rgba(fade, 0.7, 0, 0, 0, pressed ? 0.85 : 0.72);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
}

}  // namespace skingen
