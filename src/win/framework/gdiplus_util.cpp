#include "win/framework/gdiplus_util.h"

#include <shlwapi.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/res/picture_looks.h"

namespace tarn::win {

bool EnsureGdiplus() {
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // Never shut down: pictures may live in static objects until the process ends.
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path) {
  if (!EnsureGdiplus()) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path.c_str(), FALSE));
  if (!picture || picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0) return nullptr;
  return picture;
}

Bitmap PictureToBitmap(Gdiplus::Bitmap& picture, COLORREF background) {
  HBITMAP bitmap = nullptr;
  Gdiplus::Color colour(255, GetRValue(background), GetGValue(background), GetBValue(background));
  if (picture.GetHBITMAP(colour, &bitmap) != Gdiplus::Ok) return Bitmap();
  return Bitmap(bitmap);
}

namespace {

// The picture as a top-down 24-bit DIB section, GDI+ writing the pixels straight into it: one decoded copy,
// three bytes a pixel (the pictures are opaque).
Bitmap ToDib24(Gdiplus::Bitmap& picture) {
  const UINT width = picture.GetWidth(), height = picture.GetHeight();
  void* bits = nullptr;
  Bitmap dib = NewDib24(static_cast<int>(width), static_cast<int>(height), &bits);
  if (!dib) return Bitmap();
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = static_cast<INT>((width * 3 + 3) & ~3u);
  data.PixelFormat = PixelFormat24bppRGB;
  data.Scan0 = bits;
  Gdiplus::Rect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  if (picture.LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                       PixelFormat24bppRGB, &data) != Gdiplus::Ok) {
    return Bitmap();
  }
  picture.UnlockBits(&data);
  GdiFlush();
  return dib;
}

// Copies the opaque pixels of `look` over `base` (a DIB from ToDib24 of the same size): the look's resource
// keeps only where it differs from the base. False when the sizes differ or the pixels cannot be read.
bool LayOver(Gdiplus::Bitmap& look, const Bitmap& base) {
  DIBSECTION section{};
  if (!GetObjectW(base.Get(), sizeof(section), &section) || !section.dsBm.bmBits) return false;
  const UINT width = look.GetWidth(), height = look.GetHeight();
  if (static_cast<LONG>(width) != section.dsBm.bmWidth || static_cast<LONG>(height) != section.dsBm.bmHeight) return false;
  Gdiplus::Rect area(0, 0, static_cast<INT>(width), static_cast<INT>(height));
  Gdiplus::BitmapData data{};
  if (look.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
  GdiFlush();
  auto* target = static_cast<BYTE*>(section.dsBm.bmBits);
  const auto* source = static_cast<const BYTE*>(data.Scan0);
  for (UINT y = 0; y < height; ++y) {
    const BYTE* from = source + static_cast<std::ptrdiff_t>(y) * data.Stride;
    BYTE* to = target + static_cast<std::ptrdiff_t>(y) * section.dsBm.bmWidthBytes;
    for (UINT x = 0; x < width; ++x, from += 4, to += 3) {
      if (from[3] < 128) continue;  // skingen writes only fully transparent and fully opaque pixels
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  look.UnlockBits(&data);
  return true;
}

// Decodes a PNG resource and hands the picture to `use` while the stream it reads from lives; does nothing
// when the resource is missing or unreadable.
template <class Use>
void DecodeResource(int id, HINSTANCE module, Use use, int percent = 100) {
  if (!module) module = GetModuleHandleW(nullptr);
  const std::wstring type = percent == 100 ? kPictureResourceType : kPictureResourceType + std::to_wstring(percent);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type.c_str());
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0 || !EnsureGdiplus()) return;
  // GDI+ reads from a stream, which it may go back to until the picture is gone.
  IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
  if (!stream) return;
  {
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromStream(stream, FALSE));
    if (picture && picture->GetLastStatus() == Gdiplus::Ok) use(*picture);
  }
  stream->Release();
}

// A copy of the picture's pixels in its own pixel format (so drawing it gives the same pixels), free of the
// stream it was decoded from.
std::unique_ptr<Gdiplus::Bitmap> CopyPicture(Gdiplus::Bitmap& picture) {
  const INT width = static_cast<INT>(picture.GetWidth()), height = static_cast<INT>(picture.GetHeight());
  if (width == 0 || height == 0) return nullptr;
  Gdiplus::PixelFormat format = picture.GetPixelFormat();
  if (Gdiplus::IsIndexedPixelFormat(format)) format = PixelFormat32bppARGB;  // the copy would lack the palette
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, format);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect area(0, 0, width, height);
  Gdiplus::BitmapData target{};
  if (copy->LockBits(&area, Gdiplus::ImageLockModeWrite, format, &target) != Gdiplus::Ok) return nullptr;
  // The picture's pixels are read straight into the copy's.
  Gdiplus::BitmapData source = target;
  const bool read = picture.LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, format,
                                     &source) == Gdiplus::Ok;
  if (read) picture.UnlockBits(&source);
  copy->UnlockBits(&target);
  if (!read) return nullptr;
  return copy;
}

}  // namespace

Bitmap LoadResourceLook(int id, const Bitmap& base, HINSTANCE module, int percent) {
  DIBSECTION section{};
  if (!base || !GetObjectW(base.Get(), sizeof(section), &section) || !section.dsBm.bmBits ||
      section.dsBm.bmBitsPixel != 24)
    return Bitmap();
  void* bits = nullptr;
  Bitmap copy = NewDib24(section.dsBm.bmWidth, std::abs(section.dsBm.bmHeight), &bits);
  if (!copy) return Bitmap();
  GdiFlush();
  std::memcpy(bits, section.dsBm.bmBits,
              static_cast<std::size_t>(section.dsBm.bmWidthBytes) * static_cast<std::size_t>(section.dsBm.bmHeight));
  bool laid = false;
  DecodeResource(id, module, [&](Gdiplus::Bitmap& picture) { laid = LayOver(picture, copy); }, percent);
  return laid ? std::move(copy) : Bitmap();
}

Bitmap LoadResourceBitmap(int id, HINSTANCE module, int percent) {
  const int base = resources::LookBaseOf(id);
  Bitmap result;
  DecodeResource(base ? base : id, module, [&result](Gdiplus::Bitmap& picture) { result = ToDib24(picture); }, percent);
  if (base && result) {
    bool laid = false;
    DecodeResource(id, module, [&](Gdiplus::Bitmap& picture) { laid = LayOver(picture, result); }, percent);
    if (!laid) return Bitmap();
  }
  return result;
}

std::unique_ptr<Gdiplus::Bitmap> LoadResourcePicture(int id, HINSTANCE module, int percent) {
  std::unique_ptr<Gdiplus::Bitmap> result;
  DecodeResource(id, module, [&result](Gdiplus::Bitmap& picture) { result = CopyPicture(picture); }, percent);
  return result;
}

}  // namespace tarn::win
