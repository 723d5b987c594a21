#include "win/shell/skin_popup.h"

#include "win/framework/win_util.h"

namespace tarn::win {

bool CSkinPopupDlg::PreTranslateMessage(MSG* message) {
  if (IsSwallowedKey(*message)) return true;
  return CPaintedDialog::PreTranslateMessage(message);
}

layout::Scale CSkinPopupDlg::FollowOwnerScale() {
  const HWND owner = GetWindow(hwnd_, GW_OWNER);
  const layout::Scale scale = ScaleOf(owner ? owner : hwnd_);
  SetScale(scale);
  skin_.UseScale(scale);
  return scale;
}

LRESULT CSkinPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      StartWindowDrag(hwnd_, hwnd_, lParam);
      break;
    default:
      break;
  }
  return CPaintedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
