#pragma once
// The mouse's device notifications: registering a window for every USB device interface, recognising the
// mouse in a notification, and the quiet wait of a start at logon that finds no mouse.

#include <windows.h>

#include <functional>

namespace tarn {
class PresencePort;
}

namespace tarn::win {

// Registers `window` for the arrival and removal of every USB device interface; null when it cannot.
HDEVNOTIFY RegisterUsbInterfaceNotifications(HWND window);

// Whether a WM_DEVICECHANGE's data is a device-interface broadcast naming the mouse. The name is read
// within the broadcast's own size.
bool NamesTheMouse(LPARAM data);

// Waits, without a window anyone sees and without a timer, until the mouse is plugged in: true then, false
// when the wait cannot be set up, the thread is told to quit or `quit` (an event, when given) is set.
// `registered` hears the window that gets the device notifications (the virtual build delivers them itself).
bool WaitForMouseArrival(PresencePort& presence, const std::function<void(HWND)>& registered,
                         HANDLE quit = nullptr);

}  // namespace tarn::win
