#include "win/framework/gdi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "win/framework/picture_prefetch.h"
#include "win/res/picture_looks.h"

namespace tarn::win {

namespace {

// The most bytes (at four a pixel) drawn in one band: under the C library's smallest size for a block of its
// own (128 kB), so each of Wine's copies reuses the last one's.
constexpr int kBandBytes = 96 * 1024;

// The rows of a band `width` pixels wide.
int BandRows(int width) { return std::max(1, kBandBytes / (width * 4)); }

// The rows from y to y + height that dc may draw on, as [first, last); empty when it may draw on none.
std::pair<int, int> VisibleRows(HDC dc, int y, int height) {
  int first = y, last = y + height;
  RECT visible{};
  const int clip = GetClipBox(dc, &visible);
  if (clip == NULLREGION) return {first, first};
  if (clip != ERROR) {
    first = std::max(first, int(visible.top));
    last = std::min(last, int(visible.bottom));
  }
  return {first, std::max(first, last)};
}

// A top-down DIB section: its pixels are the process's own memory, given back the moment it is deleted. (Wine
// keeps a compatible bitmap's pixels in its Unix-side heap, which keeps the space of a window-sized buffer
// after every paint.)
Bitmap NewTopDownDib(int width, int height, WORD bitsPerPixel, void** bits) {
  if (width <= 0 || height <= 0) return Bitmap();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  Bitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!dib || !pixels) return Bitmap();
  if (bits) *bits = pixels;
  return dib;
}

// A paint buffer: 32 bits, as the screen.
Bitmap MakeBuffer(int width, int height) { return NewTopDownDib(width, height, 32, nullptr); }

}  // namespace

BackBuffer::BackBuffer(HDC target, int width, int height)
    : target_(target),
      width_(width),
      height_(height),
      memory_(target),
      bitmap_(MakeBuffer(width > 0 ? width : 1, height > 0 ? height : 1)),
      select_(memory_.Get(), bitmap_.Get()) {}

void BackBuffer::Present(int x, int y) const {
  if (Ok()) BitBlt(target_, x, y, width_, height_, memory_.Get(), 0, 0, SRCCOPY);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

Bitmap NewDib24(int width, int height, void** bits) { return NewTopDownDib(width, height, 24, bits); }

Bitmap NewDib32(int width, int height, void** bits) { return NewTopDownDib(width, height, 32, bits); }

PixelRuns PackBitmapArea(HBITMAP source, int left, int top, int width, int height) {
  DIBSECTION section{};
  // (GetObject tells no DIB section's row order: every 24-bit one here is made top-down by NewDib24.)
  if (!source || GetObjectW(source, sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
      section.dsBm.bmBitsPixel != 24)
    return PixelRuns();
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > section.dsBm.bmWidth ||
      top + height > section.dsBm.bmHeight)
    return PixelRuns();
  GdiFlush();
  const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
  const std::size_t stride = static_cast<std::size_t>(section.dsBm.bmWidthBytes);
  return PixelRuns::Pack(bits + std::size_t(top) * stride + std::size_t(left) * 3, stride, width, height);
}

void DrawRuns(HDC dc, const PixelRuns& runs, int x, int y) {
  if (runs.Empty()) return;
  const auto [top, bottom] = VisibleRows(dc, y, runs.Height());
  if (top >= bottom) return;
  const int first = top - y, last = bottom - y;
  // The screen takes a 32-bit band without a copy; the band is reused.
  const int width = runs.Width();
  const int rows = std::min(last - first, BandRows(width));
  void* bits = nullptr;
  Bitmap band = NewDib32(width, rows, &bits);
  if (!band) return;
  MemoryDc memory(dc);
  SelectScope select(memory.Get(), band.Get());
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int row = first; row < last; row += rows) {
    const int count = std::min(rows, last - row);
    GdiFlush();  // the last band has reached dc before this one is written over it
    for (int i = 0; i < count; ++i) runs.UnpackRow(row + i, pixels + std::size_t(i) * std::size_t(width));
    BitBlt(dc, x, y + row, width, count, memory.Get(), 0, 0, SRCCOPY);
  }
}

Bitmap CopyBitmapArea(HBITMAP source, int left, int top, int width, int height) {
  if (!source || width <= 0 || height <= 0) return Bitmap();
  ClientDc screen(nullptr);
  // Not a screen-compatible bitmap: Wine keeps those in its own heap, four bytes a pixel, and the many small
  // cuts of a window stayed there after the window went.
  Bitmap copy = NewDib24(width, height);
  if (!copy) return copy;
  MemoryDc from(screen.Get()), to(screen.Get());
  SelectScope selectFrom(from.Get(), source), selectTo(to.Get(), copy.Get());
  BitBlt(to.Get(), 0, 0, width, height, from.Get(), left, top, SRCCOPY);
  return copy;
}

std::shared_ptr<const Bitmap> SharedResourceBitmap(int id, int percent) {
  // User-interface thread only, like every window.
  static std::map<std::pair<int, int>, std::weak_ptr<const Bitmap>> loaded;
  std::weak_ptr<const Bitmap>& entry = loaded[{id, percent}];
  if (auto held = entry.lock()) return held;
  // Decoded already while the window was being made.
  if (auto prefetched = TakePrefetched(id, percent)) return (entry = prefetched, prefetched);
  Bitmap bitmap;
  if (const int base = resources::LookBaseOf(id)) {
    // The normal look is decoded once for the window and its two looks (and kept while anyone holds it).
    if (const auto normal = SharedResourceBitmap(base, percent)) bitmap = LoadResourceLook(id, *normal, nullptr, percent);
  } else {
    bitmap = LoadResourceBitmap(id, nullptr, percent);
  }
  if (!bitmap) return nullptr;
  auto shared = std::make_shared<const Bitmap>(std::move(bitmap));
  entry = shared;
  return shared;
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  if (!bitmap) return;
  SIZE size = BitmapSize(bitmap);
  MemoryDc memory(dc);
  SelectScope select(memory.Get(), bitmap);
  BlitInBands(dc, x, y, size.cx, size.cy, memory.Get(), 0, 0);
}

void BlitInBands(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  if (width <= 0 || height <= 0) return;
  const int rows = BandRows(width);
  const auto [top, bottom] = VisibleRows(target, y, height);
  for (int band = top; band < bottom; band += rows) {
    const int count = std::min(rows, bottom - band);
    BitBlt(target, x, band, width, count, source, sourceX, sourceY + (band - y), SRCCOPY);
  }
}

}  // namespace tarn::win
