/*
 * Handles what every skinned popup does alike: swallows certain keys before the dialog translates
 * them, and starts a window drag on a left press. TakePictures sizes and centres the popup from
 * pictures loaded at its owner's scale.
 */
#include "win/shell/skin_popup.h"

#include "win/framework/win_util.h"

namespace tarn::win {

bool CSkinPopupDlg::PreTranslateMessage(MSG* message) {
  if (IsSwallowedKey(*message)) return true;
  return CPaintedDialog::PreTranslateMessage(message);
}

void CSkinPopupDlg::TakePictures(int normalId, int hoverId, int pressedId, layout::Size size) {
  const HWND owner = GetWindow(hwnd_, GW_OWNER);
  const layout::Scale scale = ScaleOf(owner ? owner : hwnd_);
  SetScale(scale);
  skin_ = SkinPictures::Load(normalId, hoverId, pressedId, scale);
  CentreWindow(hwnd_, skin_.Size(size));
}

LRESULT CSkinPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The drag starts, and the press still goes on to the base handler.
    case WM_LBUTTONDOWN:
      StartWindowDrag(hwnd_, hwnd_, lParam);
      break;
    default:
      break;
  }
  return CPaintedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
