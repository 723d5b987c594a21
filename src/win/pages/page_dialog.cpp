#include "win/pages/page_dialog.h"

#include <utility>

#include "win/framework/win_util.h"
#include "win/res/resource.h"

namespace tarn::win {

bool CPageDlg::CreatePage(HWND parent, const layout::Rect& area, std::function<void(HDC)> paintParent,
                          std::function<void(HDC)> paintParentBackground) {
  // The page follows its window's scale: its place and its pictures.
  const layout::Scale scale = ScaleOf(parent);
  area_ = scale(area);
  pictures_.UseScale(scale);
  paintParent_ = std::move(paintParent);
  paintParentBackground_ = std::move(paintParentBackground);
  // Held while the controls cut their looks from them (those its first paint does not show once the page has
  // painted); then the page keeps its background alone, and that only while it can be seen.
  pictures_.HoldForFirstPaint(FirstPaintShowsPressed());
  const bool created = Create(parent);
  // The looks its controls left are cut once it has painted (none when the page took every picture to make
  // its controls, as the macro page does).
  if (pictures_.LooksLeft()) AfterNextPaint();
  pictures_.ReleaseLooks();
  if (!created) {
    pictures_.Release();
    return false;
  }
  ShowWindow(SW_HIDE);
  // A page about to show keeps the background it has just decoded.
  if (!seen_ && !windowShown_.value_or(false)) pictures_.Release();
  // A page reaches down over the profile tabs' upper edge: it stays beneath them and leaves them unpainted.
  ModifyStyle(0, WS_CLIPSIBLINGS);
  return SetWindowPos(hwnd_, HWND_BOTTOM, area_.left, area_.top, area_.Width(), area_.Height(), SWP_NOACTIVATE) !=
         FALSE;
}

void CPageDlg::DoPaint(HDC dc) {
  // In the parent's coordinates.
  const auto paintAsParent = [this, dc](const std::function<void(HDC)>& paint) {
    POINT origin{};
    OffsetViewportOrgEx(dc, -area_.left, -area_.top, &origin);
    paint(dc);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  };
  // The strip below a page's picture shows the main window's own skin, so the seam never shows; the main
  // window holds that picture (or the part of it around its pages) while it can be seen.
  if (paintParentBackground_) {
    paintAsParent(paintParentBackground_);
  } else if (const auto parentPicture = SharedResourceBitmap(IDB_MAIN_NORMAL, pictures_.scale.percent);
             parentPicture && *parentPicture) {
    DrawBitmap(dc, parentPicture->Get(), -area_.left, -area_.top);
  }
  pictures_.DrawBackground(dc);
  if (paintParent_) paintAsParent(paintParent_);
}

void CPageDlg::FollowVisibility(bool pageShown, bool windowShown) {
  windowShown_ = windowShown;
  const bool seen = pageShown && windowShown;
  if (seen == seen_) return;
  seen_ = seen;
  if (seen) {
    pictures_.HoldBackground();
  } else {
    pictures_.Release();
  }
  OnSeenChanged(seen);
}

LRESULT CPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW: {
      // Sent before the change: wParam says what the page is about to be.
      HWND top = GetAncestor(hwnd_, GA_ROOT);
      const bool windowShown =
          windowShown_ ? *windowShown_ : !top || top == hwnd_ || (::IsWindowVisible(top) && !::IsIconic(top));
      FollowVisibility(wParam != FALSE, windowShown);
      break;
    }
    case WM_DESTROY:
      seen_ = false;  // its timers go with the window
      break;
    case WM_LBUTTONDOWN:
      // The page's background moves the whole window, as the main window's does.
      StartWindowDrag(hwnd_, GetAncestor(hwnd_, GA_ROOT), lParam);
      break;
    default:
      break;
  }
  return CSkinnedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
