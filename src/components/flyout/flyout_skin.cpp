#include "components/flyout/flyout_skin.h"

#include <algorithm>
#include <cstdlib>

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
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, paths[i].c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info{};
    if (bitmap == nullptr) continue;
    pictures_[i].bitmap = GdiObject<HBITMAP>(bitmap);
    if (GetObjectW(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight == 0) {
      pictures_[i].bitmap.reset();
      continue;
    }
    pictures_[i].size = {info.bmWidth, std::abs(info.bmHeight)};
  }
}

void Skin::DrawBackground(HDC dc, const RECT& area, bool hasSubMenu, Look look) const {
  const Picture& picture = pictures_[PictureFor(hasSubMenu, look)];
  if (picture.bitmap.get() != nullptr) {
    DrawPicture(dc, area, picture);
  } else {
    DrawPlain(dc, area, hasSubMenu, look);
  }
}

void Skin::DrawPicture(HDC dc, const RECT& area, const Picture& picture) const {
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr) return;
  HGDIOBJ old = SelectObject(source, picture.bitmap.get());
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
  SelectObject(source, old);
  DeleteDC(source);
}

void Skin::DrawPlainFrame(HDC dc, const RECT& area) const {
  GdiObject<HBRUSH> brush(CreateSolidBrush(Darker(colours_.accent)));
  if (brush.get() != nullptr) FrameRect(dc, &area, brush.get());
}

void Skin::DrawPlain(HDC dc, const RECT& area, bool hasSubMenu, Look look) const {
  const COLORREF fill = look == Look::Normal ? kPanel : look == Look::Hover ? colours_.accent : Darker(colours_.accent);
  GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
  if (brush.get() != nullptr) FillRect(dc, &area, brush.get());
  if (!hasSubMenu) return;
  // A small right-pointing triangle in the text colour, centred in the last 20 pixels.
  const int size = std::max(3, int(area.bottom - area.top) / 6);
  const int cx = area.right - 10;
  const int cy = (area.top + area.bottom) / 2;
  const POINT arrow[3] = {{cx - size / 2, cy - size}, {cx - size / 2, cy + size}, {cx + size / 2 + 1, cy}};
  GdiObject<HBRUSH> arrowBrush(CreateSolidBrush(TextColour(look)));
  GdiObject<HPEN> arrowPen(CreatePen(PS_SOLID, 1, TextColour(look)));
  if (arrowBrush.get() == nullptr || arrowPen.get() == nullptr) return;
  HGDIOBJ oldBrush = SelectObject(dc, arrowBrush.get());
  HGDIOBJ oldPen = SelectObject(dc, arrowPen.get());
  Polygon(dc, arrow, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace flyout
