#include "components/flyout/flyout_skin.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "win/framework/gdiplus_util.h"

namespace flyout {

namespace {

// Plain backgrounds: a near-black panel, the accent colour for the highlighted item, darker when pressed.
constexpr COLORREF kPanel = RGB(28, 32, 36);

COLORREF Darker(COLORREF colour) {
  return RGB(GetRValue(colour) * 3 / 4, GetGValue(colour) * 3 / 4, GetBValue(colour) * 3 / 4);
}

FlyoutPicture PictureFor(bool hasSubMenu, Look look) {
  const int base = hasSubMenu ? kFlyoutNormalSub : kFlyoutNormal;
  return FlyoutPicture(base + (look == Look::Normal ? 0 : look == Look::Hover ? 1 : 2));
}

}  // namespace

Skin::Skin(const Colours& colours, const std::array<std::wstring, kFlyoutPictureCount>& paths) : colours_(colours) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].empty()) continue;
    tarn::win::Bitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, paths[i].c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    // The pictures of the larger display scales are PNG files, which only GDI+ reads.
    if (!bitmap) {
      if (auto picture = tarn::win::LoadPicture(paths[i])) bitmap = tarn::win::PictureToBitmap(*picture, kPanel);
    }
    const SIZE size = tarn::win::BitmapSize(bitmap.Get());
    if (size.cx <= 0 || size.cy == 0) continue;
    pictures_[i].bitmap = std::move(bitmap);
    pictures_[i].size = {size.cx, std::abs(size.cy)};
  }
}

void Skin::DrawBackground(HDC dc, const RECT& area, bool hasSubMenu, Look look) const {
  const Picture& picture = pictures_[PictureFor(hasSubMenu, look)];
  if (picture.bitmap) {
    DrawPicture(dc, area, picture);
  } else {
    DrawPlain(dc, area, hasSubMenu, look);
  }
}

void Skin::DrawPicture(HDC dc, const RECT& area, const Picture& picture) const {
  const tarn::win::MemoryDc memory(dc);
  if (!memory) return;
  const HDC source = memory.Get();
  const tarn::win::SelectScope select(source, picture.bitmap.Get());
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const int w = picture.size.cx;
  const int h = picture.size.cy;
  SetStretchBltMode(dc, COLORONCOLOR);
  // The ends keep their width (rounded corners, the arrow); only the middle is stretched.
  const int end = std::min(w / 3, h);
  if (end == 0 || width < 2 * end) {
    StretchBlt(dc, area.left, area.top, width, height, source, 0, 0, w, h, SRCCOPY);
  } else {
    StretchBlt(dc, area.left, area.top, end, height, source, 0, 0, end, h, SRCCOPY);
    StretchBlt(dc, area.left + end, area.top, width - 2 * end, height, source, end, 0, w - 2 * end, h, SRCCOPY);
    StretchBlt(dc, area.right - end, area.top, end, height, source, w - end, 0, end, h, SRCCOPY);
  }
}

void Skin::DrawPlainFrame(HDC dc, const RECT& area) const {
  const tarn::win::Brush brush(CreateSolidBrush(Darker(colours_.accent)));
  if (brush) FrameRect(dc, &area, brush.Get());
}

void Skin::DrawPlain(HDC dc, const RECT& area, bool hasSubMenu, Look look) const {
  const COLORREF fill = look == Look::Normal ? kPanel : look == Look::Hover ? colours_.accent : Darker(colours_.accent);
  const tarn::win::Brush brush(CreateSolidBrush(fill));
  if (brush) FillRect(dc, &area, brush.Get());
  if (!hasSubMenu) return;
  // A small right-pointing triangle in the text colour, centred in the last 20 pixels.
  const int size = std::max(3, int(area.bottom - area.top) / 6);
  const int cx = area.right - 10;
  const int cy = (area.top + area.bottom) / 2;
  const POINT arrow[3] = {{cx - size / 2, cy - size}, {cx - size / 2, cy + size}, {cx + size / 2 + 1, cy}};
  const tarn::win::Brush arrowBrush(CreateSolidBrush(TextColour(look)));
  const tarn::win::Pen arrowPen(CreatePen(PS_SOLID, 1, TextColour(look)));
  if (!arrowBrush || !arrowPen) return;
  const tarn::win::SelectScope selectBrush(dc, arrowBrush.Get());
  const tarn::win::SelectScope selectPen(dc, arrowPen.Get());
  Polygon(dc, arrow, 3);
}

}  // namespace flyout
