// tarnctl apply / status (Windows): a Profile written into the mouse with the program's own write, and
// whether the mouse and its driver are there. --virtual puts the virtual mouse behind the driver, as in
// TarnConfigVirtual.exe; everything else (registry, Profile files, pointer settings) is the program's.

#include "tools/tarnctl/commands.h"

#ifdef _WIN32

#include <windows.h>

#include <cwctype>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/app/profile_document.h"
#include "core/app/session.h"
#include "core/device/device_presence.h"
#include "core/i18n/language_loader.h"
#include "core/util/text.h"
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
#include "win/platform/win_semaphores.h"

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

// The driver, its semaphores and the presence test: the real ones, or the virtual mouse; and the model
// built over them and the program's own registry, files and pointer settings, as the program builds it.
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

constexpr const char* kNotPlugged = "the mouse is not plugged in (no USB device VID_5D1B&PID_7203)";
constexpr const char* kNoDriver = "the mouse's driver cannot be opened (is the driver installed?)";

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

// The program's model over the device, with tarnctl's quiet stand-ins for what only a window shows.
class CommandSession {
 public:
  CommandSession(Device& device, tarn::SettingsState& settings, const tarn::LanguageTable& language,
                 const std::u16string& appDirectory)
      : hidLibrary_(appDirectory),
        session_(tarn::SessionPorts{registry_, files_, notifications_, dialogs_, device.Driver(), device.Semaphores(),
                                    hidLibrary_, device.Presence(), device.Clock(), pointer_, foreground_, layout_,
                                    debug_, nullptr},
                 settings, language, appDirectory) {}
  tarn::Session& Get() { return session_; }

 private:
  tarn::Win32Registry registry_;
  tarn::Win32Files files_;
  StderrNotifications notifications_;
  QuietDialogs dialogs_;
  tarn::Win32HidLibrary hidLibrary_;
  tarn::Win32PointerSettings pointer_;
  NoForeground foreground_;
  tarn::Win32KeyboardLayout layout_;
  QuietDebugOutput debug_;
  tarn::Session session_;
};

// The mouse is there and its driver open, through the program's own start sequence; otherwise the
// message that says which is missing.
std::optional<std::string> OpenMouse(Device& device, tarn::Session& session) {
  if (!tarn::IsMousePresent(device.Presence(), tarn::kMouseHardwareId))
    return kNotPlugged;
  session.StartDriverLink({});
  if (!session.OpenDevice()) return kNoDriver;
  return std::nullopt;
}

}  // namespace

int ApplyCommand(const Args& args) {
  constexpr const char* kUsage = "apply PROFILE.cfg|PROFILE.json [--virtual]";
  const auto o = ParseOptions(args, true);
  if (!o) return Usage(kUsage);
  std::string error;
  const auto bytes = ReadHostFile(o->file, error);
  if (!bytes) return Fail(error);

  // tarnctl.exe lives in the program's folder.
  const std::u16string appDirectory = tarn::ExecutableFolder();
  tarn::Win32Files files;
  tarn::Win32CodePages codePages;
  const tarn::LanguageTable language = tarn::LoadLanguageTable(appDirectory + u"language.xml", files, codePages);
  tarn::SettingsState settings;
  Device device(o->virtualMouse);
  CommandSession command(device, settings, language, appDirectory);
  tarn::Session& session = command.Get();

  // Everything is read and checked before the mouse or the settings are touched.
  std::string fileError;
  const auto image = ProfileImageOf(*bytes, o->file, fileError);
  const bool looksLikeDocument = !bytes->empty() && !image;
  tarn::Win32KeyboardLayout layout;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (looksLikeDocument) {
    auto read = tarn::ReadProfileDocument(text, tarn::SettingsModel{}, language, layout);
    if (const auto* refused = std::get_if<tarn::DocumentError>(&read)) {
      // A file that is neither: say what a profile file would have needed too.
      if (refused->field == "format" || refused->field.empty()) return Fail(fileError + "; nor a profile document");
      return Fail(o->file + ": " + refused->Text() + "; nothing written");
    }
  } else if (!image) {
    return Fail(fileError);
  }

  if (const auto missing = OpenMouse(device, session)) return Fail(*missing + "; nothing written");

  // The program's settings as it starts with them; the file becomes the current Profile's settings.
  session.LoadSettings();
  if (image) {
    settings.model = image->model;
    settings.trailingByte = image->trailingByte;
  } else {
    // Read again onto the current Profile's settings: what the document leaves out keeps their values.
    auto read = tarn::ReadProfileDocument(text, settings.model, language, layout);
    if (const auto* refused = std::get_if<tarn::DocumentError>(&read)) return Fail(o->file + ": " + refused->Text());
    if (const auto refused = tarn::ImportTravellingProfile(std::get<tarn::TravellingProfile>(read), settings, session.Macros(),
                                                           device.Clock().TickCount()))
      return Fail(o->file + ": " + refused->Text() + "; nothing written");
  }

  // Apply's own write.
  const bool written = session.Writer().WriteSettingsToMouse(false);
  nlohmann::ordered_json out = {{"written", written}, {"profile", settings.currentProfile + 1}};
  if (device.Mouse()) out["mouse"] = nlohmann::ordered_json::parse(device.Mouse()->StateJson());
  session.Channel().CloseDriver();
  std::cout << out.dump(2) << "\n";
  if (!written) return Fail("the mouse did not take the button table; the settings were not saved");
  return 0;
}

int StatusCommand(const Args& args) {
  const auto o = ParseOptions(args, false);
  if (!o) return Usage("status [--virtual]");
  Device device(o->virtualMouse);
  const bool present = tarn::IsMousePresent(device.Presence(), tarn::kMouseHardwareId);
  const tarn::LanguageTable language;
  tarn::SettingsState settings;
  CommandSession command(device, settings, language, tarn::ExecutableFolder());
  tarn::Session& session = command.Get();
  bool open = false;
  if (present) {
    // Only whether the driver opens: no setup request, nothing written.
    session.StartDriverLink({});
    open = session.Channel().OpenDriver();
    session.Channel().CloseDriver();
  }
  std::cout << nlohmann::ordered_json{{"mousePresent", present}, {"driverOpen", open}}.dump(2) << "\n";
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
