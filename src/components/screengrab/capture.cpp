#include "components/screengrab/capture.h"

#include <dwmapi.h>

#include <algorithm>
#include <utility>

namespace screengrab {

Picture::Picture(int width, int height) {
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_) return;
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
}

Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::move(other.bitmap_)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
  if (this != &other) {
    bitmap_ = std::move(other.bitmap_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

RECT VirtualScreen() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Picture CaptureScreen(const RECT& area) {
  Picture picture(area.right - area.left, area.bottom - area.top);
  if (picture.empty()) return {};
  bool copied = false;
  {
    const tarn::win::ClientDc screen(nullptr);
    const tarn::win::MemoryDc target;
    if (screen.Get() == nullptr || !target) return {};
    const tarn::win::SelectScope select(target.Get(), picture.bitmap());
    copied = BitBlt(target.Get(), 0, 0, picture.width(), picture.height(), screen.Get(), area.left, area.top,
                    SRCCOPY | CAPTUREBLT) != FALSE;
  }
  if (!copied) return {};
  GdiFlush();
  return picture;
}

Picture Crop(const Picture& source, const RECT& area) {
  RECT bounds{0, 0, source.width(), source.height()};
  RECT cut;
  if (source.empty() || !IntersectRect(&cut, &area, &bounds)) return {};
  Picture picture(cut.right - cut.left, cut.bottom - cut.top);
  if (picture.empty()) return {};
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint32_t* from = source.pixels() + std::size_t(cut.top + y) * source.width() + cut.left;
    std::uint32_t* to = picture.pixels() + std::size_t(y) * picture.width();
    std::copy(from, from + picture.width(), to);
  }
  return picture;
}

bool ForegroundWindowArea(RECT& area) {
  HWND window = GetForegroundWindow();
  if (window == nullptr || window == GetDesktopWindow() || window == GetShellWindow() || IsIconic(window))
    return false;
  RECT frame;
  // The extended frame leaves out the invisible resize borders that GetWindowRect counts. Both are in the
  // screen's own pixels because this program is per-monitor aware (its manifest): with monitors at different
  // scales the rectangle and the screen copy agree on every one of them.
  if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame))) &&
      !GetWindowRect(window, &frame))
    return false;
  const RECT screen = VirtualScreen();
  return IntersectRect(&area, &frame, &screen) != FALSE;
}

}  // namespace screengrab
