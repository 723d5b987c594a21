#pragma once
// The device link as a window of its own: the hidden "KelvoHalmDrivers" window beside the session's driver
// channel, whose event thread posts each driver event to the main window.

#include "core/app/session.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CUSBDriver : public CWnd {
 public:
  // Starts the session's driver link (events go to `notifyWindow` as DeviceEventMessage) and creates the
  // hidden window; false when the HID library or its open function is missing.
  bool StartDriverLink(Session& session, HWND notifyWindow);
};

}  // namespace tarn::win
