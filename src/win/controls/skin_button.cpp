#include "win/controls/skin_button.h"

#include <windowsx.h>

#include "win/framework/accessible.h"
#include "win/framework/key_navigation.h"

namespace tarn::win {

void CSkinButton::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  if (hwnd_) {
    Invalidate();
    NotifyAccessible(hwnd_, EVENT_OBJECT_STATECHANGE);
  }
}

void CSkinButton::SetTooltip(const std::wstring& text) {
  tooltip_.SetText(hwnd_, text, Fonts().Get(TextKind::Label, ScaleOf(hwnd_).Dpi()));
}

bool CSkinButton::PreTranslateMessage(MSG* message) {
  if (message->hwnd == hwnd_) tooltip_.Relay(hwnd_, message);
  return COwnerDrawButton::PreTranslateMessage(message);
}

void CSkinButton::TrackPush(WPARAM keys, LPARAM point) {
  if (!(keys & MK_LBUTTON) || GetCapture() != hwnd_) return;
  const RECT client = GetClientRect();
  const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  SendMessage(BM_SETSTATE, PtInRect(&client, at) ? TRUE : FALSE, 0);
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == KeyboardClickMessage()) {
    tooltip_.ShowForKeyboard(hwnd_, false);  // the click may open a menu or a box where the tip is
    return 0;
  }
  switch (message) {
    case WM_DESTROY:
      tooltip_.Destroy();  // an owned popup would outlive a child button
      break;
    case WM_MOUSEMOVE:
      TrackPush(wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      // Tips show for the keyboard's focus too, when a key brought it.
      if (FocusMovedByKey()) tooltip_.ShowForKeyboard(hwnd_, true);
      break;
    case WM_KILLFOCUS:
      tooltip_.ShowForKeyboard(hwnd_, false);
      break;
    default:
      break;
  }
  return COwnerDrawButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
