#include "win/app/mouse_arrival.h"

#include <dbt.h>

#include <cstddef>
#include <string_view>

#include "core/device/device_presence.h"
#include "core/util/text.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"

namespace tarn::win {

namespace {

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}: every USB device interface.
constexpr GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
constexpr wchar_t kWaitWindowClass[] = L"KelvoTarnMouseWait";

LRESULT CALLBACK WaitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DEVICECHANGE) {
    if (wParam == DBT_DEVICEARRIVAL && NamesTheMouse(lParam)) PostMessageW(window, WM_APP, 0, 0);
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HDEVNOTIFY RegisterUsbInterfaceNotifications(HWND window) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kUsbDeviceInterface;
  return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

bool NamesTheMouse(LPARAM data) {
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
  const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
  const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  if (header->dbch_size <= nameOffset) return false;
  const std::size_t limit = (header->dbch_size - nameOffset) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < limit && broadcast->dbcc_name[length] != L'\0') ++length;
  return ContainsIgnoringCase(FromWide(std::wstring_view(broadcast->dbcc_name, length)), kMouseHardwareId);
}

bool WaitForMouseArrival(PresencePort& presence, const std::function<void(HWND)>& registered, HANDLE quit) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WaitWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWaitWindowClass;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // A message-only window: nothing on screen or in the taskbar, yet registered device notifications reach it.
  HWND window = CreateWindowExW(0, kWaitWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window) return false;
  HDEVNOTIFY notification = RegisterUsbInterfaceNotifications(window);
  if (registered) registered(window);
  bool arrived = false;
  if (notification || registered) {
    // Plugged in between the first look and the registration: no arrival would come for it.
    arrived = IsMousePresent(presence);
    MSG message;
    while (!arrived) {
      const NextInQueue next = NextMessageOr(quit, message);
      // Set: the installer asks the waiting copy to end.
      if (next == NextInQueue::Signalled) break;
      if (next == NextInQueue::Failed) {
        if (!quit) break;
        quit = nullptr;  // an event that cannot be waited on: the queue alone
        continue;
      }
      if (next == NextInQueue::Quit) {
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      // An arrival names the interface; the mouse counts once presence finds it.
      if (message.hwnd == window && message.message == WM_APP) {
        arrived = IsMousePresent(presence);
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (registered) registered(nullptr);
  if (notification) UnregisterDeviceNotification(notification);
  DestroyWindow(window);
  return arrived;
}

}  // namespace tarn::win
