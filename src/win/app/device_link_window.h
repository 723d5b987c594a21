#pragma once
// The device link as a window of its own: the hidden "KelvoHalmDrivers" window and the driver channel,
// whose event thread posts each driver event to the main window.

#include "core/device/driver_channel.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CUSBDriver : public CWnd {
 public:
  CUSBDriver(DriverPort& driver, SemaphorePort& semaphores, HidLibraryPort& hidLibrary)
      : channel_(driver, semaphores, hidLibrary) {}

  // Starts the event thread (events go to `notifyWindow` as DeviceEventMessage), creates the hidden
  // window and loads the HID library; false when the library or its open function is missing.
  bool StartDriverLink(HWND notifyWindow);
  DriverChannel& Channel() { return channel_; }

 private:
  DriverChannel channel_;
};

}  // namespace tarn::win
