#include "win/app/device_link_window.h"

#include "win/platform/thread_stack.h"
#include "win/shell/app_messages.h"

namespace tarn::win {

bool CUSBDriver::StartDriverLink(Session& session, HWND notifyWindow) {
  const bool started = session.StartDriverLink(
      [notifyWindow](std::uint32_t eventWord) {
        // The event thread only posts; all handling runs on the user-interface thread.
        ::PostMessageW(notifyWindow, kDeviceEventMessage, eventWord, 0);
      },
      ReleaseStackBelowUse);
  if (!hwnd_) {
    RegisterWindowClass();
    CreateEx(0, kWindowClass, kDriverWindowTitle, WS_POPUP, RECT{1, 1, 2, 2}, nullptr, 0);
  }
  return started;
}

}  // namespace tarn::win
