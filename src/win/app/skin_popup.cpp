/*
 * Stops swallowed keys before dialog handling, paints the skin background and then the subclass's
 * PaintOver into one buffer, and starts a window drag on a left press.
 */
#include "win/app/skin_popup.h"

#include "win/app/window_helpers.h"

namespace tarn::win {

bool CSkinPopupDlg::PreTranslateMessage(MSG* message) {
  if (IsSwallowedKey(*message)) return true;
  return CDialog::PreTranslateMessage(message);
}

LRESULT CSkinPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc) {
        skin_.DrawBackground(dc);
        PaintOver(dc);
      });
      return 0;
    case WM_ERASEBKGND:
      // No erase: WM_PAINT draws the background itself.
      return 1;
    case WM_LBUTTONDOWN:
      StartWindowDrag(hwnd_, hwnd_, lParam);
      // The press still goes on to CDialog.
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
