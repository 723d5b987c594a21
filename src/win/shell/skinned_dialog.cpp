#include "win/shell/skinned_dialog.h"

#include <utility>

#include "win/shell/app_messages.h"

namespace tarn::win {

LRESULT CSkinnedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // Posted: it comes after the paint has reached the screen, before any input that follows.
      if (paintAwaited_) PostMessage(kPaintedMessage, 0, 0);
      break;
    case kPaintedMessage:
      if (std::exchange(paintAwaited_, false)) OnPainted();
      return 0;
    default:
      break;
  }
  return CPaintedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
