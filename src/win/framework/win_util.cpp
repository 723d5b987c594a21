/*
 * Small helpers the windows share, each standing alone with no state of its own: reading a
 * window's text, centring a rectangle and a window, turning a press in a client area into a
 * caption drag of the top window, recognising the keys the skinned windows swallow, and a wait
 * that takes the next message or reports a handle set.
 */
#include "win/framework/win_util.h"

#include <algorithm>

namespace tarn::win {

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One wide character more than the length, so the terminator fits and even an empty text hands
  // GetWindowTextW a valid buffer; the resize then drops the terminator, and a failed read (0
  // copied) leaves the string empty.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

RECT CentredIn(const RECT& area, SIZE size) {
  // A size larger than the area would give a negative offset; max clamps it to 0. Example: area
  // 1000 wide, window 1200, (1000 - 1200) / 2 = -100, so left is area.left.
  const LONG left = area.left + std::max<LONG>(0, (area.right - area.left - size.cx) / 2);
  const LONG top = area.top + std::max<LONG>(0, (area.bottom - area.top - size.cy) / 2);
  return RECT{left, top, left + size.cx, top + size.cy};
}

void CentreWindow(HWND window, SIZE size) {
  if (HWND owner = ::GetWindow(window, GW_OWNER)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT r = CentredIn(monitor.rcWork, size);
      ::MoveWindow(window, r.left, r.top, size.cx, size.cy, TRUE);
      return;
    }
  }
  ::MoveWindow(window, (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2,
               (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2, size.cx, size.cy, TRUE);
}

void StartWindowDrag(HWND window, HWND topWindow, LPARAM point) {
  // Through short, so a position left of or above the client area keeps its negative sign.
  POINT screen{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  ::ClientToScreen(window, &screen);
  ::PostMessageW(topWindow, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

bool IsSwallowedKey(const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
         (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_SPACE);
}

NextInQueue NextMessageOr(HANDLE handle, MSG& message) {
  if (!handle) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    return got == -1 ? NextInQueue::Failed : got == 0 ? NextInQueue::Quit : NextInQueue::Message;
  }
  // Peeked before each wait: a wait ends for a message only while none is queued.
  while (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // MWMO_INPUTAVAILABLE also ends the wait for input already in the queue that an earlier call
    // saw but did not remove.
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return NextInQueue::Signalled;
    if (woke == WAIT_FAILED) return NextInQueue::Failed;
  }
  return message.message == WM_QUIT ? NextInQueue::Quit : NextInQueue::Message;
}

}  // namespace tarn::win

