#pragma once
// The display scale a window is laid out and drawn at, and the one function that scales the layout's
// 100 % geometry to it. Pictures exist for a few scales only; a window always uses one of them, so its
// rectangles and its pictures agree pixel for pixel and no picture is ever stretched.

#include <array>

#include "core/layout/rect.h"

namespace tarn::layout {

// The scales every skin picture is drawn for, in percent.
inline constexpr std::array<int, 7> kPictureScales = {100, 125, 150, 175, 200, 250, 300};
inline constexpr int kBaseDpi = 96;

struct Scale {
  int percent = 100;

  constexpr int Dpi() const { return percent * kBaseDpi / 100; }
  // A length at this scale, rounded half away from zero. Each edge of a rectangle is scaled on its own, so
  // rectangles that touch at 100 % still touch.
  constexpr int operator()(int length) const {
    const int scaled = length * percent;
    return scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100);
  }
  constexpr Point operator()(Point p) const { return Point{(*this)(p.x), (*this)(p.y)}; }
  constexpr Size operator()(Size s) const { return Size{(*this)(s.width), (*this)(s.height)}; }
  constexpr Rect operator()(Rect r) const { return Rect{(*this)(r.left), (*this)(r.top), (*this)(r.right), (*this)(r.bottom)}; }
  // The reverse, for a point the pointer gives in scaled pixels: the 100 % pixel x whose scaled span
  // [s(x), s(x + 1)) holds it, that is the largest x with x * percent < 100 * scaled + 50.
  constexpr int Unscale(int scaled) const {
    const int limit = scaled * 100 + 49;
    return limit >= 0 ? limit / percent : -((-limit + percent - 1) / percent);
  }
  constexpr Point Unscale(Point p) const { return Point{Unscale(p.x), Unscale(p.y)}; }
  constexpr bool operator==(const Scale&) const = default;
};

inline constexpr Scale kUnscaled{};

// The picture scale for a display DPI: the nearest one, the smaller when two are as near. Out-of-range DPIs
// take the smallest or the largest.
constexpr Scale ScaleForDpi(int dpi) {
  int best = kPictureScales.front();
  for (int percent : kPictureScales) {
    const int distance = percent * kBaseDpi - dpi * 100, bestDistance = best * kBaseDpi - dpi * 100;
    if ((distance < 0 ? -distance : distance) < (bestDistance < 0 ? -bestDistance : bestDistance)) best = percent;
  }
  return Scale{best};
}

// The scale for a window of `size` (at 100 %) on a display of `dpi` with `room` to show it: the display's
// own, or the largest smaller picture scale at which the window fits; the smallest when none fits.
constexpr Scale FittingScale(int dpi, Size size, Size room) {
  const Scale wanted = ScaleForDpi(dpi);
  Scale chosen{kPictureScales.front()};
  for (int percent : kPictureScales) {
    const Scale s{percent};
    if (percent > wanted.percent) break;
    const Size scaled = s(size);
    if (scaled.width <= room.width && scaled.height <= room.height) chosen = s;
  }
  return chosen;
}

}  // namespace tarn::layout
