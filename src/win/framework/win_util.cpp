#include "win/framework/win_util.h"

namespace tarn::win {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

void CentreWindow(HWND window, SIZE size) {
  ::MoveWindow(window, (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2,
               (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2, size.cx, size.cy, TRUE);
}

void StartWindowDrag(HWND window, HWND topWindow, LPARAM point) {
  POINT screen{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  ::ClientToScreen(window, &screen);
  ::PostMessageW(topWindow, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

bool IsSwallowedKey(const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
         (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_SPACE);
}

}  // namespace tarn::win
