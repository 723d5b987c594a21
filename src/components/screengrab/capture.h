#pragma once
// Pictures taken from the screen: 32-bit top-down DIB sections, so their pixels can be read directly.

#include <windows.h>

#include <cstdint>

#include "win/framework/gdi.h"

namespace screengrab {

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);  // black; empty() when it cannot be made
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool empty() const { return !bitmap_; }
  HBITMAP bitmap() const { return bitmap_.Get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of width() pixels, 0x00RRGGBB each, from the top.
  const std::uint32_t* pixels() const { return pixels_; }
  std::uint32_t* pixels() { return pixels_; }

 private:
  tarn::win::Bitmap bitmap_;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The rectangle of all monitors, in screen coordinates.
RECT VirtualScreen();

// What the screen shows inside `area` (screen coordinates); empty when the area is empty or GDI fails.
Picture CaptureScreen(const RECT& area);

// A part of a picture; `area` is in the picture's own coordinates and is cut to it.
Picture Crop(const Picture& source, const RECT& area);

// The visible frame of the foreground window, cut to the screen; false when there is no such window.
bool ForegroundWindowArea(RECT& area);

}  // namespace screengrab
