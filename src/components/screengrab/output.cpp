#include "components/screengrab/output.h"

#include <objbase.h>
#include <shlobj.h>
#include <knownfolders.h>

#include <cstring>
#include <vector>

#include "components/screengrab/options.h"
#include "win/framework/gdiplus_util.h"

namespace screengrab {

namespace {

// The clipboard must be opened for a window, or the data set after emptying it is refused.
class ClipboardOwner {
 public:
  ClipboardOwner()
      : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
    // Another program may hold the clipboard for a moment.
    for (int attempt = 0; window_ != nullptr && attempt < 20 && !open_; ++attempt) {
      open_ = OpenClipboard(window_) != FALSE;
      if (!open_) Sleep(50);
    }
  }
  ~ClipboardOwner() {
    if (open_) CloseClipboard();
    if (window_ != nullptr) DestroyWindow(window_);
  }
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;
  bool open() const { return open_; }

 private:
  HWND window_;
  bool open_ = false;
};

HGLOBAL PackedDib(const Picture& picture) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = picture.width();
  header.biHeight = picture.height();  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const std::size_t stride = (std::size_t(picture.width()) * 3 + 3) & ~std::size_t(3);
  header.biSizeImage = DWORD(stride * picture.height());

  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(header) + header.biSizeImage);
  if (memory == nullptr) return nullptr;
  auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
  if (bytes == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  *reinterpret_cast<BITMAPINFOHEADER*>(bytes) = header;  // global memory is aligned for it
  unsigned char* rows = bytes + sizeof(header);
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint32_t* from = picture.pixels() + std::size_t(picture.height() - 1 - y) * picture.width();
    unsigned char* to = rows + std::size_t(y) * stride;
    for (int x = 0; x < picture.width(); ++x) {
      to[3 * x] = std::uint8_t(from[x]);
      to[3 * x + 1] = std::uint8_t(from[x] >> 8);
      to[3 * x + 2] = std::uint8_t(from[x] >> 16);
    }
    std::memset(to + 3 * std::size_t(picture.width()), 0, stride - 3 * std::size_t(picture.width()));
  }
  GlobalUnlock(memory);
  return memory;
}

bool PngEncoder(CLSID& encoder) {
  UINT count = 0;
  UINT size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<std::uint64_t> storage((size + 7) / 8);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType != nullptr && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
      encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

Timestamp Now() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace

bool PutOnClipboard(const Picture& picture) {
  if (picture.empty()) return false;
  HGLOBAL dib = PackedDib(picture);
  if (dib == nullptr) return false;
  ClipboardOwner clipboard;
  if (!clipboard.open() || !EmptyClipboard() || SetClipboardData(CF_DIB, dib) == nullptr) {
    GlobalFree(dib);
    return false;
  }
  return true;  // the clipboard owns the memory now
}

std::wstring PicturesFolder() {
  wchar_t* path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::wstring SaveNewPng(const Picture& picture, const std::wstring& folder) {
  if (picture.empty() || folder.empty()) return {};
  CLSID encoder;
  if (!tarn::win::EnsureGdiplus() || !PngEncoder(encoder)) return {};
  Gdiplus::Bitmap bitmap(picture.width(), picture.height(), picture.width() * 4, PixelFormat32bppRGB,
                         reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(picture.pixels())));
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return {};

  const Timestamp time = Now();
  std::wstring base = folder;
  if (base.back() != L'\\') base += L'\\';
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::wstring path = base + PictureFileName(time, attempt);
    // Claim the name first, so two quick pictures never overwrite each other.
    HANDLE claim = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (claim == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return {};
    }
    CloseHandle(claim);
    if (bitmap.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok) return path;
    DeleteFileW(path.c_str());
    return {};
  }
  return {};
}

}  // namespace screengrab
