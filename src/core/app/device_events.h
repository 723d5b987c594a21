#pragma once
// Software actions: a button pressed on the mouse that the program carries out itself.

#include <cstdint>
#include <string>

#include "core/settings/settings_model.h"

namespace tarn {

class ShellPort;

inline constexpr std::uint32_t kSoftwareActionMask = 0x4000C000;

struct DeviceEventAction {
  enum class Kind { None, PlaySound, Open, Screenshot };
  Kind kind = Kind::None;
  std::u16string target;     // sound file or the text to open (quoted where needed)
  std::u16string arguments;  // screenshot tool arguments
  bool operator==(const DeviceEventAction&) const = default;
};

// What an event word from the driver asks for, given the current settings.
DeviceEventAction DecideDeviceEvent(std::uint32_t eventWord, const SettingsModel& model);

// Carries out an action. The screenshot tool is started by its full path in the program's folder
// (`appDirectory` ends with a backslash), never through the search path.
void PerformDeviceEvent(const DeviceEventAction& action, ShellPort& shell, std::u16string_view appDirectory);

inline constexpr std::u16string_view kScreenshotProgram = u"ScreenGrab.exe";

}  // namespace tarn
