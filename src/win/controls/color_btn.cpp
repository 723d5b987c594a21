#include "win/controls/color_btn.h"

#include <windowsx.h>

#include "win/framework/gdi.h"

namespace tarn::win {

bool CColorBtn::Create(const RECT& rect, HWND owner, UINT id) {
  return CButton::Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, id);
}

void CColorBtn::SetColor(COLORREF colour) {
  colour_ = colour;
  if (hwnd_) Invalidate();
}

void CColorBtn::SetHover(bool hover) {
  if (hover_ == hover) return;
  hover_ = hover;
  Invalidate();
}

bool CColorBtn::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return false;
  const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  Brush face(CreateSolidBrush(colour_));
  FillRect(draw.hDC, &draw.rcItem, face.Get());
  if (showFrame) {
    COLORREF frame = (draw.itemState & ODS_SELECTED) ? framePressed : hover_ ? frameHover : frameNormal;
    Brush edge(CreateSolidBrush(frame));
    FrameRect(draw.hDC, &draw.rcItem, edge.Get());
  }
  *result = TRUE;
  return true;
}

LRESULT CColorBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd_, &cursor);
      if (WindowFromPoint(cursor) == hwnd_) {
        if (GetCapture() != hwnd_) SetCapture(hwnd_);
        SetHover(true);
      } else {
        SetHover(false);
        if (!(wParam & MK_LBUTTON) && GetCapture() == hwnd_) ReleaseCapture();
      }
      break;
    }
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
      SetHover(false);
      break;
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
