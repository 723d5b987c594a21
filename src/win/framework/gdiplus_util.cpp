#include "win/framework/gdiplus_util.h"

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

}  // namespace tarn::win
