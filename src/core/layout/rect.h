#pragma once
// Plain geometry shared by the windows and by skingen, which paints the pictures the windows cut from.
// No Windows header here: the same tables build natively and for Windows.

namespace tarn::layout {

struct Point {
  int x, y;
};

// Left, top, right, bottom in client pixels; right and bottom exclusive.
struct Rect {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Size {
  int width, height;
};

// The three looks every skinned window owns.
enum class Look { kNormal, kHover, kPressed };

}  // namespace tarn::layout
