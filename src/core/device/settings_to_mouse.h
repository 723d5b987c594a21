#pragma once
// Makes the mouse match the settings, then saves them: the only way settings are saved.

#include <array>
#include <cstdint>

#include "app/settings_writer.h"
#include "device/device_commands.h"

namespace tarn {

class DriverChannel;
class MacroStore;
class PointerSettingsPort;
class PresencePort;
class ProgressPort;
class SettingsStore;
struct SettingsModel;
struct SettingsState;

// Button-table position of each of the seven controls.
inline constexpr std::array<std::size_t, 7> kButtonTablePosition = {0, 1, 2, 4, 5, 14, 15};
// The sensitivity button always cycles the levels.
inline constexpr std::size_t kSensitivityButtonPosition = 3;
inline constexpr std::uint32_t kSensitivityCycleCode = 0x00030007;

// The code the mouse stores for a kind without parameters; 0 for kinds it gets no code for (and for 5, 6
// and 19, whose codes come from the button's fields or its macro).
std::uint32_t DeviceCodeOfKind(std::uint32_t kind);
// Sensitivity code of a DPI value; 0x80 for a level not in use or any other value.
std::uint8_t SensitivityCode(std::uint32_t dpi);
// The lighting mode report's bytes (m, p, q).
std::array<std::uint8_t, 3> LedModeBytes(const SettingsModel& model);
SensitivityTable BuildSensitivityTable(const SettingsModel& model);

class MouseSettingsWriter final : public SettingsWriter {
 public:
  MouseSettingsWriter(SettingsState& settings, SettingsStore& store, MacroStore& macros, DriverChannel& channel,
                      DeviceCommands& commands, PresencePort& presence, ClockPort& clock,
                      PointerSettingsPort& pointer, ProgressPort* progress)
      : settings_(settings), store_(store), macros_(macros), channel_(channel), commands_(commands),
        presence_(presence), clock_(clock), pointer_(pointer), progress_(progress) {}

  bool WriteSettingsToMouse(bool showProgress) override;

 private:
  SettingsState& settings_;
  SettingsStore& store_;
  MacroStore& macros_;
  DriverChannel& channel_;
  DeviceCommands& commands_;
  PresencePort& presence_;
  ClockPort& clock_;
  PointerSettingsPort& pointer_;
  ProgressPort* progress_;
};

}  // namespace tarn
