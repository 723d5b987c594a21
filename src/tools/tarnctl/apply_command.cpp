// tarnctl apply / status (Windows): a Profile written into the mouse with the program's own write, and
// whether the mouse and its driver are there. --virtual puts the virtual mouse behind the driver, as in
// TarnConfigVirtual.exe; everything else (registry, Profile files, pointer settings) is the program's.

#include "tools/tarnctl/commands.h"

#ifdef _WIN32

#include <windows.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/app/session.h"
#include "core/device/device_presence.h"
#include "core/util/text.h"
#include "tools/tarnctl/apply_run.h"
#include "tools/tarnctl/quiet_ports.h"
#include "virtual_mouse/virtual_mouse.h"
#include "win/platform/win_clock.h"
#include "win/platform/win_code_pages.h"
#include "win/platform/win_driver.h"
#include "win/platform/win_files.h"
#include "win/platform/win_hid_library.h"
#include "win/platform/win_keyboard_layout.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_presence.h"
#include "win/platform/win_registry.h"
#include "win/platform/win_rights.h"
#include "win/platform/win_semaphores.h"
#include "win/platform/win_write_lock.h"
#include "win/shell/app_messages.h"

namespace tarnctl {

namespace {

// The store's file errors, which the program shows in a message box, go to stderr here.
class StderrNotifications final : public tarn::NotificationPort {
 public:
  tarn::MessageAnswer ShowMessage(std::u16string_view text, std::u16string_view caption, tarn::MessageButtons) override {
    std::cerr << "tarnctl: " << tarn::ToUtf8(caption) << ": " << tarn::ToUtf8(text) << "\n";
    return tarn::MessageAnswer::Ok;
  }
};

// The driver, its semaphores and the presence test: the real ones, or the virtual mouse.
class Device {
 public:
  explicit Device(bool virtualMouse) {
    if (!virtualMouse) return;
    mouse_ = std::make_unique<tarn::VirtualMouse>(clock_, semaphores_);
    mouse_->SetCheckPacing(false);  // the system tick is too coarse to judge pacing by
    wchar_t unplugged[4] = {};
    if (GetEnvironmentVariableW(L"TARN_VIRTUAL_UNPLUGGED", unplugged, 4) == 1 && unplugged[0] == L'1') mouse_->Unplug();
  }
  tarn::DriverPort& Driver() { return mouse_ ? static_cast<tarn::DriverPort&>(*mouse_) : driver_; }
  tarn::PresencePort& Presence() { return mouse_ ? static_cast<tarn::PresencePort&>(*mouse_) : presence_; }
  tarn::SemaphorePort& Semaphores() { return semaphores_; }
  tarn::ClockPort& Clock() { return clock_; }
  const tarn::VirtualMouse* Mouse() const { return mouse_.get(); }

 private:
  tarn::Win32Clock clock_;
  tarn::Win32Semaphores semaphores_;
  tarn::Win32Driver driver_;
  tarn::Win32Presence presence_;
  std::unique_ptr<tarn::VirtualMouse> mouse_;
};

struct Options {
  std::string file;
  bool virtualMouse = false;
};

std::optional<Options> ParseOptions(const Args& args, bool wantsFile) {
  Options o;
  for (const auto& arg : args) {
    if (arg == "--virtual") o.virtualMouse = true;
    else if (wantsFile && o.file.empty() && !arg.starts_with("--")) o.file = arg;
    else return std::nullopt;
  }
  if (wantsFile == o.file.empty()) return std::nullopt;
  return o;
}

// The ports of the program's model over the device, with tarnctl's quiet stand-ins for what only a window
// shows. Building them touches nothing.
class CommandPorts {
 public:
  CommandPorts(Device& device, const std::u16string& appDirectory) : device_(device), hidLibrary_(appDirectory) {}
  // No write lock in them: apply holds it around its whole use of the driver, status writes nothing.
  tarn::SessionPorts Get() {
    return tarn::SessionPorts{registry_, files_,  notifications_, dialogs_, device_.Driver(), device_.Semaphores(),
                              hidLibrary_, device_.Presence(), device_.Clock(), pointer_, foreground_, layout_,
                              debug_, nullptr};
  }

 private:
  Device& device_;
  tarn::Win32Registry registry_;
  tarn::Win32Files files_;
  StderrNotifications notifications_;
  QuietDialogs dialogs_;
  tarn::Win32HidLibrary hidLibrary_;
  tarn::Win32PointerSettings pointer_;
  NoForeground foreground_;
  tarn::Win32KeyboardLayout layout_;
  QuietDebugOutput debug_;
};

}  // namespace

int ApplyCommand(const Args& args) {
  const auto o = ParseOptions(args, true);
  if (!o) return Usage(kApplyUsage);
  // tarnctl.exe lives in the program's folder.
  const std::u16string appDirectory = tarn::ExecutableFolder();
  Device device(o->virtualMouse);
  CommandPorts ports(device, appDirectory);
  // The running program's lock, whichever mouse is behind the driver: the virtual build takes it too.
  tarn::Win32WriteLock writeLock(tarn::win::kWriteLockName);
  tarn::Win32CodePages codePages;
  ApplyPorts apply{ports.Get(), writeLock, codePages, tarn::RunsAsAdministrator, appDirectory, device.Mouse()};
  return RunApply(o->file, apply, std::cout, std::cerr);
}

int StatusCommand(const Args& args) {
  const auto o = ParseOptions(args, false);
  if (!o) return Usage("status [--virtual]");
  Device device(o->virtualMouse);
  const bool present = tarn::IsMousePresent(device.Presence(), tarn::kMouseHardwareId);
  const tarn::LanguageTable language;
  tarn::SettingsState settings;
  CommandPorts ports(device, tarn::ExecutableFolder());
  tarn::Session session(ports.Get(), settings, language, tarn::ExecutableFolder());
  bool open = false;
  if (present) {
    // Only whether the driver opens: no setup request, nothing written.
    session.StartDriverLink({});
    open = session.Channel().OpenDriver();
    session.Channel().CloseDriver();
  }
  // Its single-instance mutex marks a running copy (of either build).
  const bool programRunning = tarn::NamedMutexExists(tarn::win::kInstanceMutexName);
  std::cout << nlohmann::ordered_json{{"mousePresent", present}, {"driverOpen", open}, {"programRunning", programRunning}}
                   .dump(2)
            << "\n";
  if (programRunning)
    std::cerr << "tarnctl: TarnConfig.exe (or TarnConfigVirtual.exe) is running: apply waits on its write lock while "
                 "it writes the mouse\n";
  if (!present) return Fail(kNotPlugged);
  if (!open) return Fail(kNoDriver);
  return 0;
}

}  // namespace tarnctl

#else

namespace tarnctl {

// The mouse's driver exists only on Windows; `tarnctl traffic` shows what a write would send.
int ApplyCommand(const Args&) { return Fail("apply runs on Windows (tarnctl.exe); tarnctl traffic shows the write"); }
int StatusCommand(const Args&) { return Fail("status runs on Windows (tarnctl.exe)"); }

}  // namespace tarnctl

#endif
