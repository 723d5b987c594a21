#include "win/controls/skin_button.h"

namespace tarn::win {

void CSkinButton::SetChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  if (hwnd_) Invalidate();
}

void CSkinButton::SetTooltip(const std::wstring& text) { tooltip_.SetText(hwnd_, text); }

bool CSkinButton::PreTranslateMessage(MSG* message) {
  if (message->hwnd == hwnd_) tooltip_.Relay(hwnd_, message);
  return COwnerDrawButton::PreTranslateMessage(message);
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) tooltip_.Destroy();  // an owned popup would outlive a child button
  return COwnerDrawButton::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
