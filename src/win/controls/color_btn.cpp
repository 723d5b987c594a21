/*
 * An owner-drawn button that fills itself with one colour and can draw a frame whose colour shows
 * the pressed, hover or normal state.
 */
#include "win/controls/color_btn.h"

#include <windowsx.h>

#include "win/framework/gdi.h"

namespace tarn::win {

bool CColorBtn::Create(const RECT& rect, HWND owner, UINT id) {
  return COwnerDrawButton::Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, id);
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

void CColorBtn::DoPaint(HDC dc) {
  const RECT client = GetClientRect();
  Brush face(CreateSolidBrush(colour_));
  FillRect(dc, &client, face.Get());
  if (showFrame) {
    // Pressed outranks hover: a held button inside the cursor's reach shows framePressed.
    COLORREF frame = (DrawState() & ODS_SELECTED) ? framePressed : hover_ ? frameHover : frameNormal;
    Brush edge(CreateSolidBrush(frame));
    FrameRect(dc, &client, edge.Get());
  }
}

LRESULT CColorBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd_, &cursor);
      // WindowFromPoint rejects points covered by another window. The capture is taken while the
      // cursor is over the button, so the move that leaves it still arrives here and clears the
      // hover.
      if (WindowFromPoint(cursor) == hwnd_) {
        if (GetCapture() != hwnd_) SetCapture(hwnd_);
        SetHover(true);
      } else {
        SetHover(false);
        // The capture is kept while the left button is held, so a press dragged off the button
        // still delivers its release here.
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
  return COwnerDrawButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
