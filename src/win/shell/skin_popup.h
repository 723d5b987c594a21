#pragma once
// What the small skinned popups share: their picture as the background, a drag by any free spot, and Enter,
// Escape and Space that neither press a button nor close the window.

#include "win/framework/command_table.h"
#include "win/framework/dialog.h"
#include "win/shell/language_text.h"
#include "win/shell/skin_pictures.h"

namespace tarn::win {

class CSkinPopupDlg : public CPaintedDialog {
 protected:
  using CPaintedDialog::CPaintedDialog;

  // The background picture; each popup draws what stands on it after this.
  void DoPaint(HDC dc) override { skin_.DrawBackground(dc); }

  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Only the window's own buttons end it.
  void OnOK() override {}
  void OnCancel() override {}
  // Runs what a click on the sender does (the popup's command table).
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands_.Dispatch(lParam);
    return CPaintedDialog::OnCommand(wParam, lParam);
  }

  // The first thing a popup's set-up does: takes its owner's display scale (a popup is drawn as its owner
  // is, wherever it opens), holds its three pictures at that scale and centres itself at their size (`size`
  // at that scale when they are missing).
  void TakePictures(int normalId, int hoverId, int pressedId, layout::Size size);
  // Paints the popup's language texts in the label font at its scale.
  TextPainter LabelPainter(HDC dc, const FontSet& fonts, COLORREF colour) const {
    return TextPainter(dc, fonts.Get(TextKind::Label, skin_.scale.Dpi()), colour, skin_.scale);
  }

  SkinPictures skin_;
  // What a click on each of the popup's buttons does; filled once they exist.
  CommandTable commands_;
};

}  // namespace tarn::win
