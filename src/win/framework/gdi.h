#pragma once
// RAII for GDI: owning wrappers delete what they hold; scopes restore what they replaced.
// Owners are move-only; a raw handle passed around is always a borrowed one.

#include <windows.h>

#include <memory>
#include <utility>

#include "core/util/pixel_runs.h"

namespace tarn::win {

struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};

// Owns one GDI object (bitmap, font, brush, pen or region) and deletes it; or an icon (not LR_SHARED), which
// is destroyed.
template <class Handle, class Deleter = DeleteGdiObject>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : handle_(other.Release()) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives up ownership without deleting.
  Handle Release() { return std::exchange(handle_, nullptr); }
  void Reset(Handle handle = nullptr) {
    Handle old = std::exchange(handle_, handle);
    if (old && old != handle) Deleter()(old);
  }

 private:
  Handle handle_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Region = GdiObject<HRGN>;
using Icon = GdiObject<HICON, DestroyIconHandle>;


// Selects an object into a DC for one scope and puts the previous one back.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~SelectScope() {
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A memory DC compatible with another DC (or the screen); deleted at the end.
class MemoryDc {
 public:
  explicit MemoryDc(HDC compatibleWith = nullptr) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// The client-area DC of a window (GetDC / ReleaseDC).
class ClientDc {
 public:
  explicit ClientDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ClientDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ClientDc(const ClientDc&) = delete;
  ClientDc& operator=(const ClientDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// BeginPaint / EndPaint for one WM_PAINT.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC Get() const { return dc_; }
  const RECT& Dirty() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An off-screen picture of width x height: draw into Dc(), then Present() copies it in one step.
class BackBuffer {
 public:
  BackBuffer(HDC target, int width, int height);
  HDC Dc() const { return memory_.Get(); }
  bool Ok() const { return memory_ && bitmap_; }
  void Present(int x = 0, int y = 0) const;

 private:
  HDC target_;
  int width_, height_;
  MemoryDc memory_;
  Bitmap bitmap_;
  SelectScope select_;
};

SIZE BitmapSize(HBITMAP bitmap);
// A new top-down 24-bit DIB section of width x height, its pixels at `bits` when asked for (unset); empty
// when it cannot be made. The skin's pictures and their cuts are opaque: three bytes a pixel, and memory
// of the process's own that goes back when the bitmap does.
Bitmap NewDib24(int width, int height, void** bits = nullptr);
// The same with four bytes a pixel (blue, green, red, unused): the screen's own form.
Bitmap NewDib32(int width, int height, void** bits = nullptr);
// A new 24-bit bitmap (NewDib24) holding the width x height area of source at (left, top); empty when source is.
Bitmap CopyBitmapArea(HBITMAP source, int left, int top, int width, int height);
// A picture of this module's resources (or of the given module's) made for a display scale, kept there as a
// PNG (resource type kPictureResourceType at 100 %, the type followed by the percent at the other scales) and
// decoded by the program's PNG reader straight into a 24-bit bitmap; a hover or pressed look is laid over its normal look
// (resources::kLookBases). Empty when missing or unreadable.
inline constexpr const wchar_t* kPictureResourceType = L"PNG";
Bitmap LoadResourceBitmap(int id, HINSTANCE module = nullptr, int percent = 100);
// The hover or pressed look `id` laid over a copy of `base`, its normal look as LoadResourceBitmap made it:
// what LoadResourceBitmap gives, without decoding the normal look again. Empty when either is missing.
Bitmap LoadResourceLook(int id, const Bitmap& base, HINSTANCE module = nullptr, int percent = 100);
// One loaded copy of a resource bitmap at a scale, shared by everyone holding it; freed with the last holder.
// A look is laid over the shared copy of its normal look.
std::shared_ptr<const Bitmap> SharedResourceBitmap(int id, int percent = 100);
// Copies bitmap at its full size to dc at (x, y).
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// The width x height area at (left, top) of a 24-bit DIB section made top-down (NewDib24, LoadResourceBitmap) as
// runs of one colour; empty when `source` is not such a bitmap or the area leaves it.
PixelRuns PackBitmapArea(HBITMAP source, int left, int top, int width, int height);
// Draws the runs at (x, y) of dc: the rows dc may draw on, unpacked a band at a time into a 32-bit bitmap.
void DrawRuns(HDC dc, const PixelRuns& runs, int x, int y);
// BitBlt with SRCCOPY of the width x height area at (sourceX, sourceY) of `source` to (x, y) of `target`, in
// bands of rows, only where `target` may draw. Wine converts a 24-bit picture drawn on the 32-bit screen
// through a copy of the whole area in its own heap, which keeps the space of the largest copy for good;
// bands keep each copy small. On Windows the bands cost a few calls more.
void BlitInBands(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);

}  // namespace tarn::win
