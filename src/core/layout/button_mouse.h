#pragma once
// The mouse drawn on the button page: a top view of the wired mouse with its seven controls under the hot
// spots. skingen draws every shape from these tables and the tests check that each hot spot lies on the
// control it names, so the picture and the hot spots cannot drift apart.
//
// The shapes are given in the mouse's own frame: x to the mouse's right, y towards its back, origin in the
// middle of the wheel. The mouse lies turned on the page with its front (and cable) to the lower left, so
// that the wheel's axis runs through the hot spots of wheel up and wheel down.

#include "core/layout/rect.h"

namespace tarn::layout::button_mouse {

// Where the frame's origin lies on the page, and the page directions of its x and y axes (unit vectors:
// the frame is turned by -117 degrees).
inline constexpr double kOriginX = 451.75, kOriginY = 138.0;
inline constexpr double kRightX = -0.4539905, kRightY = -0.8910065;
inline constexpr double kBackX = 0.8910065, kBackY = -0.4539905;

struct FramePoint {
  double x, y;
};
constexpr FramePoint ToFrame(double pageX, double pageY) {
  const double dx = pageX - kOriginX, dy = pageY - kOriginY;
  return {dx * kRightX + dy * kRightY, dx * kBackX + dy * kBackY};
}
constexpr FramePoint ToPage(double x, double y) {
  return {kOriginX + x * kRightX + y * kBackX, kOriginY + x * kRightY + y * kBackY};
}

// A closed outline in the frame. The body is drawn as a smooth curve through its points; the buttons'
// outlines are straight and reach beyond the body, which cuts them.
struct Outline {
  Point points[26];
  int count;
};

inline constexpr Outline kBody{{{0, -121},   {30, -127},  {55, -121},  {68, -104},  {73, -70},   {74, -30},
                                {73, 10},    {70, 50},    {65, 92},    {56, 132},   {42, 166},   {20, 192},
                                {-8, 206},   {-40, 208},  {-70, 198},  {-94, 178},  {-110, 148}, {-114, 114},
                                {-112, 78},  {-107, 40},  {-98, 0},    {-89, -40},  {-82, -80},  {-76, -106},
                                {-60, -124}, {-30, -129}},
                               26};
// The two main buttons: from the split line ahead of the wheel, along the wheel's slot, and back to the body's
// side along the seam that parts them from the palm rest.
inline constexpr Outline kMainButtons[2] = {
    {{{-1, -200}, {-1, -58}, {-12, -58}, {-12, 58}, {-18, 64}, {-100, 12}, {-200, 12}, {-200, -200}}, 8},
    {{{1, -200}, {200, -200}, {200, 4}, {76, 4}, {18, 64}, {12, 58}, {12, -58}, {1, -58}}, 8},
};
// Rounded ends: the corner radius is half the shorter side.
inline constexpr Rect kWheelSlot{-12, -58, 12, 58};
inline constexpr Rect kWheel{-8, -53, 8, 53};
// On the left side, where the thumb lies: back (the front one) and forward.
inline constexpr Rect kSideButtons[2] = {{-101, 38, -90, 82}, {-105, 114, -94, 158}};
// The sensitivity button behind the wheel. It has no hot spot of its own.
inline constexpr Rect kSensitivityButton{-8, 68, 8, 90};

// The cable leaves the front as a cubic curve in page pixels, from the strain relief down to the page's edge.
inline constexpr double kCable[4][2] = {{331, 199}, {296, 216}, {300, 286}, {352, 342}};

constexpr bool Inside(const Outline& outline, double x, double y) {
  bool inside = false;
  for (int i = 0, j = outline.count - 1; i < outline.count; j = i++) {
    const Point a = outline.points[i], b = outline.points[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y))
      inside = !inside;
  }
  return inside;
}
// Inside a rectangle with rounded ends (a capsule).
constexpr bool Inside(const Rect& r, double x, double y) {
  const double radius = (r.Width() < r.Height() ? r.Width() : r.Height()) / 2.0;
  const double nearX = x < r.left + radius ? r.left + radius : (x > r.right - radius ? r.right - radius : x);
  const double nearY = y < r.top + radius ? r.top + radius : (y > r.bottom - radius ? r.bottom - radius : y);
  return (x - nearX) * (x - nearX) + (y - nearY) * (y - nearY) <= radius * radius;
}

// The physical controls of the drawing; the seven control indices map onto them (the wheel serves three).
enum class Part { kLeftButton, kRightButton, kWheel, kBackButton, kForwardButton, kSensitivityButton, kNone };
inline constexpr Part kPartOfControl[7] = {Part::kLeftButton, Part::kRightButton, Part::kWheel,
                                           Part::kBackButton, Part::kForwardButton, Part::kWheel,
                                           Part::kWheel};

// The control under a frame point: what a user sees there.
constexpr Part PartAt(double x, double y) {
  if (!Inside(kBody, x, y)) return Part::kNone;
  if (Inside(kWheel, x, y)) return Part::kWheel;
  if (Inside(kWheelSlot, x, y)) return Part::kNone;
  if (Inside(kSensitivityButton, x, y)) return Part::kSensitivityButton;
  if (Inside(kSideButtons[0], x, y)) return Part::kBackButton;
  if (Inside(kSideButtons[1], x, y)) return Part::kForwardButton;
  if (Inside(kMainButtons[0], x, y)) return Part::kLeftButton;
  if (Inside(kMainButtons[1], x, y)) return Part::kRightButton;
  return Part::kNone;
}

}  // namespace tarn::layout::button_mouse
