#pragma once
// The virtual build's control channel: a named pipe through which scripts plug and unplug the virtual
// mouse, press its buttons, make requests fail and read its state. Plugging and unplugging also deliver
// the device notifications Windows would send, to the window that registered for them.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "win/virtual/control_pipe.h"

namespace tarn {
class VirtualMouse;
}

namespace tarn::win {

// The device-interface name the virtual mouse arrives and leaves with.
inline constexpr wchar_t kVirtualMouseInterface[] =
    L"\\\\?\\USB#VID_5D1B&PID_7203#0000#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

class VirtualControl {
 public:
  explicit VirtualControl(VirtualMouse& mouse) : mouse_(mouse) {}
  VirtualControl(const VirtualControl&) = delete;
  VirtualControl& operator=(const VirtualControl&) = delete;
  ~VirtualControl() { Stop(); }

  // Serves the pipe on a thread of its own; false when another copy already serves it.
  bool Start();
  void Stop();
  void SetDeviceWindow(HWND window) { deviceWindow_ = window; }

  // One command line ("plug", "unplug", "press N", "fail K", "state"); the answer, starting with "ok"
  // or "error".
  std::string Execute(const std::string& command);

 private:
  void Serve();
  void Notify(UINT event);

  VirtualMouse& mouse_;
  std::atomic<HWND> deviceWindow_{nullptr};
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace tarn::win
