#pragma once
// A dialog drawn from its skin's pictures that shows before all of them are ready: what its first paint does
// not show (its buttons' hover looks, the pressed ones where nothing is checked, the tray icon) is done once
// it has painted, so the window shows sooner.

#include <windows.h>

#include "win/framework/dialog.h"

namespace tarn::win {

class CSkinnedDialog : public CPaintedDialog {
 protected:
  using CPaintedDialog::CPaintedDialog;
  // OnPainted runs once the window has next painted.
  void AfterNextPaint() { paintAwaited_ = true; }
  // The window has painted: the work it left for then.
  virtual void OnPainted() {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool paintAwaited_ = false;
};

}  // namespace tarn::win
