/*
 * Implements an owner-drawn button with four looks: normal, hover, pressed and disabled. Each look
 * is a private copy cut from a bitmap, a view into a shared resource picture fetched at draw time,
 * or a placeholder that waits for CutLooksLeft. DoPaint picks a look and a caption colour by
 * precedence and hands the look to DrawLook, which blits it; the caption is then drawn over it in
 * a font that fits. Hover is tracked by taking the mouse capture on the first move and letting it
 * go once another window is under the pointer, and every move is also posted to the parent.
 */
#include "win/controls/gdi_bitmap_btn.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <optional>

#include "core/layout/texts.h"
#include "win/framework/accessible.h"

namespace tarn::win {

bool CGDIBitmapBtn::Create(const RECT& rect, HWND owner) {
  return CButton::Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, 0);
}

// Strips WS_TABSTOP as the window is attached, so the button is no keyboard stop.
void CGDIBitmapBtn::PreSubclassWindow() { ModifyStyle(WS_TABSTOP, 0); }

void CGDIBitmapBtn::SetBitmaps(HBITMAP normalSource, HBITMAP hoverSource, HBITMAP pressedSource,
                               HBITMAP disabledSource, int left, int top, int right, int bottom) {
  // Every look is the same rectangle of its source; for example, left 10 and right 90 give width
  // 80. A null source or a failed copy keeps the look it had.
  const int width = right - left, height = bottom - top;
  auto cut = [&](HBITMAP source, Look& image) {
    if (!source) return;
    Bitmap copy = CopyBitmapArea(source, left, top, width, height);
    // With pictureId 0 and a zero origin, DrawLook blits the own copy from its corner.
    if (copy) image = Look{std::make_shared<const Bitmap>(std::move(copy)), 0, POINT{}};
  };
  cut(normalSource, normalImage_);
  cut(hoverSource, hoverImage_);
  cut(pressedSource, pressedImage_);
  cut(disabledSource, disabledImage_);
  // Before Create there is no window to restyle or repaint, but the looks are still set.
  if (hwnd_) {
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    Invalidate();
  }
}

void CGDIBitmapBtn::SetPictures(int normalId, int hoverId, int pressedId, int disabledId, int left, int top,
                                int backgroundId, std::initializer_list<int> laterIds) {
  // Looks from the same picture share one cut.
  std::map<int, Look> cuts;
  auto look = [&](int id) -> Look {
    // The background picture, and every look while there is no window, become views: DrawLook
    // fetches the picture and scales the origin at each paint.
    if (id == backgroundId || !hwnd_) return Look{nullptr, id, POINT{left, top}};
    // A later id becomes an imageless placeholder, and DoPaint shows the normal look in its place
    // until CutLooksLeft runs.
    if (id && std::find(laterIds.begin(), laterIds.end(), id) != laterIds.end())
      return Look{nullptr, 0, POINT{left, top}, id};
    // Example: normal and hover both from picture 7 share one cut through the shared_ptr.
    if (auto found = cuts.find(id); found != cuts.end()) return found->second;
    return cuts[id] = CutLook(id, POINT{left, top});
  };
  normalImage_ = look(normalId);
  hoverImage_ = look(hoverId);
  pressedImage_ = look(pressedId);
  disabledImage_ = look(disabledId);
  if (hwnd_) {
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    Invalidate();
  }
}

CGDIBitmapBtn::Look CGDIBitmapBtn::CutLook(int pictureId, POINT origin) const {
  // The origin is given in 100 % pixels and is scaled, while the size is the current client area;
  // at 150 %, an origin of (20, 10) reads from (30, 15).
  const layout::Scale scale = ScaleOf(hwnd_);
  const RECT client = GetClientRect();
  Look cut;
  if (const auto picture = SharedResourceBitmap(pictureId, scale.percent); picture && *picture) {
    Bitmap copy = CopyBitmapArea(picture->Get(), scale(int(origin.x)), scale(int(origin.y)), client.right,
                                 client.bottom);
    // A missing picture or a failed copy leaves an empty look, which DrawLook skips.
    if (copy) cut.own = std::make_shared<const Bitmap>(std::move(copy));
  }
  return cut;
}

void CGDIBitmapBtn::CutLooksLeft(int pictureId) {
  std::optional<Look> cut;
  for (Look* look : {&normalImage_, &hoverImage_, &pressedImage_, &disabledImage_}) {
    // Only placeholders for this picture are replaced; with no window, or with pictureId 0,
    // nothing is cut.
    if (!hwnd_ || !pictureId || look->laterId != pictureId) continue;
    // The picture is cut once, at the first waiting look's origin, and copied into every look
    // waiting for it.
    if (!cut) cut = CutLook(pictureId, look->origin);
    *look = *cut;
  }
  // It showed the normal look in this one's place (under the pointer, checked): the look it should show now.
  if (cut && showedLookLeft_) Invalidate();
}

void CGDIBitmapBtn::DrawLook(HDC dc, const Look& look) const {
  // A resource picture at the window's scale, where the button's place in the layout is scaled the same way.
  const layout::Scale scale = ScaleOf(hwnd_);
  // A view fetches its shared picture at each paint, while an own copy is used as it is. A missing
  // or empty picture draws nothing, leaving the face untouched.
  const std::shared_ptr<const Bitmap> picture =
      look.pictureId ? SharedResourceBitmap(look.pictureId, scale.percent) : look.own;
  if (!picture || !*picture) return;
  // Only a view's origin is in 100 % pixels and needs scaling; an own copy's origin is already in
  // its pixels.
  const POINT origin = look.pictureId ? POINT{scale(int(look.origin.x)), scale(int(look.origin.y))} : look.origin;
  const RECT client = GetClientRect();
  MemoryDc source(dc);
  SelectScope select(source.Get(), picture->Get());
  BlitInBands(dc, 0, 0, client.right, client.bottom, source.Get(), origin.x, origin.y);
}

void CGDIBitmapBtn::SetCaption(const std::wstring& text) {
  // An unchanged caption causes no repaint and no name-change event.
  if (caption_ == text) return;
  caption_ = text;
  if (hwnd_) {
    Invalidate();
    NotifyAccessible(hwnd_, EVENT_OBJECT_NAMECHANGE);
  }
}

void CGDIBitmapBtn::DoPaint(HDC dc) {
  const bool pushed = (DrawState() & ODS_SELECTED) != 0;
  const bool disabled = (DrawState() & ODS_DISABLED) != 0;
  const Look* image = &normalImage_;
  COLORREF colour = captionNormal;
  // In check mode the checked flag, not the pushed state, selects the pressed look. Pressed wins
  // over hover, and hover wins over disabled, so a disabled button under the pointer shows its
  // hover look when hoverEnabled is set.
  if (checkMode ? checked_ : pushed) {
    image = &pressedImage_, colour = captionPressed;
  } else if (hover_ && hoverEnabled) {
    image = &hoverImage_, colour = captionHover;
  } else if (disabled) {
    image = &disabledImage_, colour = kCaptionDisabled;
  }
  // A look not cut yet (the window has just shown) shows as the normal one, its caption already lit.
  showedLookLeft_ = image->laterId != 0;
  DrawLook(dc, showedLookLeft_ ? normalImage_ : *image);
  if (caption_.empty()) return;
  const RECT client = GetClientRect();
  const int width = client.right, height = client.bottom;
  const layout::Scale scale = ScaleOf(hwnd_);
  // The caption box is the client width minus the scaled side insets; the text is centred in it
  // and ends in an ellipsis if it still does not fit.
  RECT text{scale(layout::kCaptionInsetLeft), 0, width - scale(layout::kCaptionInsetRight), height};
  // A caption too long for the button is drawn smaller, by the same rule as every label.
  Font smaller;
  HFONT font = FittingFont(dc, Fonts().Get(largeFont ? TextKind::Large : TextKind::Label, scale.Dpi()), caption_,
                           text.right - text.left, smaller);
  SelectScope selectFont(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &extent);
  // Vertical centring is done by hand; for example, height 40 and text height 16 give top 12.
  text.top = height / 2 - extent.cy / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text,
            DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS);
}

void CGDIBitmapBtn::OnMouseMove(WPARAM keys, LPARAM point) {
  const bool leftHeld = (keys & MK_LBUTTON) != 0;
  // A drag that began elsewhere, with the left button held, does not start a hover.
  if (leftHeld && !hover_) return;
  HWND parent = GetParent();
  // The first move without capture takes it, but only while some window is active and the button
  // has a parent, so that later moves arrive even outside the button.
  if (GetCapture() != hwnd_ && GetActiveWindow() && parent) {
    hover_ = true;
    SetCapture(hwnd_);
    Invalidate();
  } else {
    POINT cursor{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    ClientToScreen(hwnd_, &cursor);
    // With the capture held, moves outside still arrive here. The hover ends once another window
    // is under the cursor, and the capture is kept while the left button is held.
    if (WindowFromPoint(cursor) != hwnd_) {
      if (hover_) {
        hover_ = false;
        Invalidate();
      }
      if (!leftHeld) ReleaseCapture();
    }
  }
  Invalidate();
  if (parent) {
    // The parent gets each move mapped into its own client coordinates, posted rather than sent.
    POINT inParent{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    MapWindowPoints(hwnd_, parent, &inParent, 1);
    ::PostMessageW(parent, WM_MOUSEMOVE, keys, MAKELPARAM(inParent.x, inParent.y));
  }
}

LRESULT CGDIBitmapBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // Mouse moves are handled here and never reach the base class.
      TrackPush(wParam, lParam);
      OnMouseMove(wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (hover_) {
        // The capture is gone already; ask for no new one, just show the state again.
        if (GetCapture() == hwnd_) ReleaseCapture();
        Invalidate();
      }
      break;
    // Losing the focus ends the hover look without touching the capture.
    case WM_KILLFOCUS:
      hover_ = false;
      Invalidate();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A click first activates the top-level window when another window is active, and then the
      // base class sees the press.
      HWND top = GetAncestor(hwnd_, GA_ROOT);
      if (top && GetActiveWindow() != top) SetActiveWindow(top);
      // The flag flips on both down and double click, so a double click toggles twice.
      if (clickToggles) {
        checked_ = !checked_;
        Invalidate();
      }
      break;
    }
    default:
      break;
  }
  return CSkinButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
