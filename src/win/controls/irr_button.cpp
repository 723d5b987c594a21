/*
 * Implements a button shaped by an arbitrary region. Create copies the outline, moves it into
 * window coordinates, sizes the window to its bounding box and cuts the normal, hover and pressed
 * looks from the main pictures at that box. DoPaint chooses a look either from the checked flag in
 * tab mode or from the disabled, pushed and hover states, then writes the caption at a point
 * derived from the outline's centre. Hover follows the region rather than the rectangle: each move
 * is hit-tested and the capture is held while the pointer is inside. The command is posted to the
 * parent when the button goes down.
 */
#include "win/controls/irr_button.h"

#include <windowsx.h>

#include <utility>
#include <vector>

#include "win/res/resource.h"

namespace tarn::win {

// Each vertex is scaled on its own; count must not exceed the points given.
Region PolygonRegion(const layout::Point* points, int count, layout::Scale scale) {
  std::vector<POINT> vertices;
  for (int i = 0; i < count; ++i) vertices.push_back(POINT{scale(points[i].x), scale(points[i].y)});
  return Region(CreatePolygonRgn(vertices.data(), count, WINDING));
}

// Example at 100 %: 4 characters give centre.x + 5 − 24 and 8 characters give centre.x + 5 − 24 as
// well, so both rules start at centre.x − 19.
POINT CIrrButton::CaptionOrigin(POINT centre, int characters, layout::Scale scale) {
  // Short captions get a wider step so that both kinds start at the same place for the usual lengths.
  const int x = characters < 6 ? centre.x + scale(5) - scale(6 * characters) : centre.x + scale(5) - scale(3 * characters);
  return POINT{x, centre.y - scale(6)};
}

bool CIrrButton::Create(const std::wstring& caption, HRGN outline, HWND parent, bool hoverLater) {
  // A second Create, a null outline or an empty outline fails before any window exists.
  if (hwnd_ || !outline) return false;
  Region copy(CreateRectRgn(0, 0, 0, 0));
  if (!copy || CombineRgn(copy.Get(), outline, nullptr, RGN_COPY) == ERROR) return false;
  if (GetRgnBox(copy.Get(), &regionBox_) == NULLREGION) return false;
  // centre_ is in owner coordinates for CaptionOrigin, and DoPaint subtracts the box corner to
  // draw in the window.
  centre_ = POINT{(regionBox_.left + regionBox_.right) / 2, (regionBox_.top + regionBox_.bottom) / 2};
  // Example: a box at (100, 40) moves its corner to (0, 0), putting the region in window
  // coordinates.
  OffsetRgn(copy.Get(), -regionBox_.left, -regionBox_.top);
  region_ = std::move(copy);
  if (!CButton::Create(caption.c_str(), WS_CHILD | WS_VISIBLE, regionBox_, parent, 0)) return false;
  hoverLater_ = hoverLater;
  // The looks are cut only after the window exists, because Cut reads the window's scale.
  normalLook_ = Cut(IDB_MAIN_NORMAL);
  if (!hoverLater_) hoverLook_ = Cut(IDB_MAIN_HOVER);
  pressedLook_ = Cut(IDB_MAIN_PRESSED);
  // The window owns the region it is given; we keep our own copy for hit tests and clipping.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(shape, region_.Get(), nullptr, RGN_COPY);
  // If SetShape fails the window did not take the region, so it is deleted here.
  if (!SetShape(shape)) DeleteObject(shape);
  return true;
}

Bitmap CIrrButton::Cut(int pictureId) const {
  const auto picture = SharedResourceBitmap(pictureId, ScaleOf(hwnd_).percent);
  if (!picture || !*picture) return Bitmap();
  return CopyBitmapArea(picture->Get(), regionBox_.left, regionBox_.top, regionBox_.right - regionBox_.left,
                        regionBox_.bottom - regionBox_.top);
}

void CIrrButton::CutLooksLeft(int pictureId) {
  // std::exchange clears hoverLater_ on the first matching call, so the hover look is cut at most
  // once; other pictures are ignored.
  if (!hwnd_ || pictureId != IDB_MAIN_HOVER || !std::exchange(hoverLater_, false)) return;
  hoverLook_ = Cut(IDB_MAIN_HOVER);
  // Under the pointer already: the look it should show now.
  if (hover_) Invalidate();
}

void CIrrButton::PreSubclassWindow() { ModifyStyle(0, BS_OWNERDRAW); }

void CIrrButton::DoPaint(HDC dc) {
  const Bitmap* look = &normalLook_;
  COLORREF colour = captionNormal;
  // In tab mode the checked flag picks the pressed look, and a tab still waiting for its hover
  // look keeps the normal look but lights its caption.
  if (tabMode) {
    if (checked_) {
      look = &pressedLook_, colour = captionPressed;
    } else if (hover_ && !hoverLater_) {
      look = &hoverLook_, colour = captionHover;
    } else if (hover_) {
      colour = captionHover;  // the look is not cut yet: the window has just shown
    }
  } else if (DrawState() & ODS_DISABLED) {
    look = &normalLook_;
  } else if (DrawState() & ODS_SELECTED) {
    look = &pressedLook_, colour = captionPressed;
  } else if (hover_) {
    look = hoverLater_ ? &normalLook_ : &hoverLook_, colour = captionHover;
  }
  const int width = regionBox_.right - regionBox_.left, height = regionBox_.bottom - regionBox_.top;
  const layout::Scale scale = ScaleOf(hwnd_);
  // An empty look draws no image, only the caption.
  if (*look) {
    MemoryDc source(dc);
    SelectScope select(source.Get(), look->Get());
    BlitInBands(dc, 0, 0, width, height, source.Get(), 0, 0);
  }
  std::wstring caption = GetWindowText();
  SelectScope selectFont(dc, Fonts().Get(TextKind::Label, scale.Dpi()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  POINT origin = CaptionOrigin(centre_, static_cast<int>(caption.size()), scale);
  // CaptionOrigin works in owner coordinates, so subtracting the box corner gives window
  // coordinates.
  TextOutW(dc, origin.x - regionBox_.left, origin.y - regionBox_.top, caption.c_str(), static_cast<int>(caption.size()));
}

bool CIrrButton::HitTest(int x, int y) const {
  const int width = regionBox_.right - regionBox_.left, height = regionBox_.bottom - regionBox_.top;
  // Points outside the box are rejected first; inside it, only points in the region count, so the
  // corners of the box beyond the outline are not the button.
  return x >= 0 && y >= 0 && x < width && y < height && PtInRegion(region_.Get(), x, y);
}

// The capture is held while inside so that leaving is noticed, and RDW_UPDATENOW repaints at once.
// A move inside while already hovering returns before any redraw.
void CIrrButton::TrackHover(int x, int y) {
  if (HitTest(x, y)) {
    if (GetCapture() != hwnd_) SetCapture(hwnd_);
    if (hover_) return;
    hover_ = true;
  } else {
    if (GetCapture() == hwnd_) ReleaseCapture();
    hover_ = false;
  }
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CIrrButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // Hover is not tracked while pressed, so leaving with the button held does not repaint the
      // press away.
      if (!pressed_) TrackHover(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The command goes out at button down rather than at release, posted so that this handler
      // finishes first.
      if (HWND parent = GetParent()) {
        ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), 0), reinterpret_cast<LPARAM>(hwnd_));
      }
      pressed_ = true;
      if (GetCapture() != hwnd_) SetCapture(hwnd_);
      // A double click is a second press for the button class too.
      return Default(WM_LBUTTONDOWN, wParam, lParam);
    case WM_LBUTTONUP:
      pressed_ = false;
      // Releasing first also clears the button class's pushed state, so the release sends no second command.
      if (GetCapture() == hwnd_) ReleaseCapture();
      // The release point decides whether the button still shows its hover look.
      TrackHover(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
    default:
      break;
  }
  return CSkinButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
