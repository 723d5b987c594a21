#pragma once
// The virtual build's control channel: a named pipe through which scripts plug and unplug the virtual
// mouse, press its buttons, make requests fail and read its state. Plugging and unplugging also deliver
// the device notifications Windows would send, to the window that registered for them.

#include <windows.h>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "win/virtual/control_pipe.h"

namespace tarn {
class VirtualMouse;
}

namespace tarn::win {

// A command is one short line; a client gets this long to send it and to read the answer.
inline constexpr DWORD kMaxCommand = 256;
inline constexpr DWORD kClientTimeout = 2000;
// The device-interface name the virtual mouse arrives and leaves with.
inline constexpr wchar_t kVirtualMouseInterface[] =
    L"\\\\?\\USB#VID_5D1B&PID_7203#0000#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

class VirtualControl {
 public:
  explicit VirtualControl(VirtualMouse& mouse) : mouse_(mouse) {}
  VirtualControl(const VirtualControl&) = delete;
  VirtualControl& operator=(const VirtualControl&) = delete;
  ~VirtualControl() { Stop(); }

  // Serves the pipe on a thread of its own; false when another copy already serves it. Only local
  // clients of this user are let in; a client that sends nothing, or a command longer than kMaxCommand,
  // is answered with an error (or dropped) after at most kClientTimeout ms, never waited for.
  bool Start();
  void Stop();
  void SetDeviceWindow(HWND window) { deviceWindow_ = window; }
  // The last Apply's time in all, its fixed pauses and the closing of its progress dialog (ms), answered
  // to "timing".
  void SetLastApply(std::uint32_t elapsed, std::uint32_t paused, std::uint32_t closing);
  // The last reopen's time from the request to the window painted (ms), answered once to "reopen".
  void SetLastReopen(std::uint32_t elapsed);

  // One command line ("plug", "unplug", "driver on|off", "press N", "fail K", "state", "log", "timing",
  // "reopen", "stats", "dpi N"); the answer, with "ok" or "error".
  std::string Execute(const std::string& command);

 private:
  // The program's own figures (GDI and USER objects, windows, handles, private bytes) and what the mouse
  // was sent since the last call (requests, button tables, report rates in order, protocol violations),
  // as a JSON object. Forgets the mouse's request log.
  std::string Stats();
  void Serve();
  // One client, connected: its command, the answer, and waiting until it has closed its end.
  void ServeClient(std::vector<char>& buffer);
  // Waits for the overlapped operation on the pipe; false when it failed, timed out or Stop was asked.
  bool Finish(OVERLAPPED& overlapped, DWORD& transferred, DWORD timeout);
  void Notify(UINT event);
  // Sends the window a change of display scale to `dpi`, as Windows does; answers with its new rectangle.
  std::string ChangeDpi(int dpi);

  VirtualMouse& mouse_;
  std::atomic<HWND> deviceWindow_{nullptr};
  // The last Apply's timing, read by the pipe's thread: under the lock.
  std::mutex timingLock_;
  std::optional<std::array<std::uint32_t, 3>> lastApply_;
  std::optional<std::uint32_t> lastReopen_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  HANDLE stopEvent_ = nullptr;
  HANDLE ioEvent_ = nullptr;
  std::thread thread_;
};

}  // namespace tarn::win
