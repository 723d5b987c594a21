#include "win/framework/gdiplus_util.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/png.h"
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

namespace {

// The picture of PNG bytes in GDI+'s form for them (24-bit RGB, or 32-bit ARGB with the alpha), read by the
// program's own reader; null when the bytes are not a PNG it reads.
std::unique_ptr<Gdiplus::Bitmap> PictureFromPng(ByteView png) {
  const auto info = ReadPngInfo(png);
  if (!info || !EnsureGdiplus()) return nullptr;
  const bool alpha = info->channels == 4;
  const Gdiplus::PixelFormat format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  const INT width = static_cast<INT>(info->width), height = static_cast<INT>(info->height);
  auto picture = std::make_unique<Gdiplus::Bitmap>(width, height, format);
  if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Rect area(0, 0, width, height);
  Gdiplus::BitmapData data{};
  if (picture->LockBits(&area, Gdiplus::ImageLockModeWrite, format, &data) != Gdiplus::Ok) return nullptr;
  const bool read = DecodePng(png, [&](std::uint32_t y, const std::uint8_t* row) {
    BYTE* to = static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
    for (std::uint32_t x = 0; x < info->width; ++x, row += info->channels) {
      *to++ = row[2];
      *to++ = row[1];
      *to++ = row[0];
      if (alpha) *to++ = row[3];
    }
  });
  picture->UnlockBits(&data);
  return read ? std::move(picture) : nullptr;
}

std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  DWORD read = 0;
  // A skin picture is a few hundred kilobytes at most; anything far larger is not one.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= (64 << 20)) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
      bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

// The PNG as a top-down 24-bit DIB section, each row written straight into it (the alpha of an RGBA picture
// left out); an empty bitmap when the bytes do not read.
Bitmap DibFromPng(ByteView png) {
  const auto info = ReadPngInfo(png);
  if (!info) return Bitmap();
  void* bits = nullptr;
  Bitmap dib = NewDib24(static_cast<int>(info->width), static_cast<int>(info->height), &bits);
  if (!dib) return Bitmap();
  const std::size_t stride = (std::size_t(info->width) * 3 + 3) & ~std::size_t(3);
  const bool read = DecodePng(png, [&](std::uint32_t y, const std::uint8_t* row) {
    BYTE* to = static_cast<BYTE*>(bits) + y * stride;
    for (std::uint32_t x = 0; x < info->width; ++x, row += info->channels, to += 3) {
      to[0] = row[2];
      to[1] = row[1];
      to[2] = row[0];
    }
  });
  return read ? std::move(dib) : Bitmap();
}

// Copies the opaque pixels of the PNG `look` over `base` (a DIB from DibFromPng of the same size): the look's
// resource keeps only where it differs from the base. False when the sizes differ or the look does not read.
bool LayOver(ByteView look, const Bitmap& base) {
  DIBSECTION section{};
  if (!GetObjectW(base.Get(), sizeof(section), &section) || !section.dsBm.bmBits) return false;
  const auto info = ReadPngInfo(look);
  if (!info || static_cast<LONG>(info->width) != section.dsBm.bmWidth ||
      static_cast<LONG>(info->height) != std::abs(section.dsBm.bmHeight))
    return false;
  GdiFlush();
  auto* target = static_cast<BYTE*>(section.dsBm.bmBits);
  return DecodePng(look, [&](std::uint32_t y, const std::uint8_t* from) {
    BYTE* to = target + static_cast<std::ptrdiff_t>(y) * section.dsBm.bmWidthBytes;
    for (std::uint32_t x = 0; x < info->width; ++x, from += info->channels, to += 3) {
      // skingen writes only fully transparent and fully opaque pixels
      if (info->channels == 4 && from[3] < 128) continue;
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  });
}

// The bytes of a PNG resource made for a display scale; empty when missing. They live as long as the module.
ByteView ResourceBytes(int id, HINSTANCE module, int percent) {
  if (!module) module = GetModuleHandleW(nullptr);
  const std::wstring type = percent == 100 ? kPictureResourceType : kPictureResourceType + std::to_wstring(percent);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type.c_str());
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return ByteView(static_cast<const std::uint8_t*>(bytes), size);
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path) {
  if (!EnsureGdiplus()) return nullptr;
  // The program's reader first: GDI+ under Wine reads through the imaging library, which then stays loaded
  // with its buffers for good. Any other file (another PNG kind, another format) is GDI+'s.
  if (auto own = PictureFromPng(ReadWholeFile(path))) return own;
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
  return LayOver(ResourceBytes(id, module, percent), copy) ? std::move(copy) : Bitmap();
}

Bitmap LoadResourceBitmap(int id, HINSTANCE module, int percent) {
  const int base = resources::LookBaseOf(id);
  Bitmap result = DibFromPng(ResourceBytes(base ? base : id, module, percent));
  if (base && result && !LayOver(ResourceBytes(id, module, percent), result)) return Bitmap();
  return result;
}

std::unique_ptr<Gdiplus::Bitmap> LoadResourcePicture(int id, HINSTANCE module, int percent) {
  return PictureFromPng(ResourceBytes(id, module, percent));
}

}  // namespace tarn::win
