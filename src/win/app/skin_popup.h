#pragma once
// What the small skinned popups share: their picture as the background, painted through one back buffer,
// a drag by any free spot, and Enter, Escape and Space that neither press a button nor close the window.

#include "win/app/skin_pictures.h"
#include "win/framework/dialog.h"

namespace tarn::win {

class CSkinPopupDlg : public CDialog {
 protected:
  using CDialog::CDialog;

  // Draws what stands on the background picture.
  virtual void PaintOver(HDC dc) = 0;

  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Only the window's own buttons end it.
  void OnOK() override {}
  void OnCancel() override {}

  SkinPictures skin_;
};

}  // namespace tarn::win
