#pragma once
// How the settings are spelt for the mouse: the code of each function kind, the sensitivity codes, the
// lighting mode bytes and where each control sits in the button table.

#include <array>
#include <cstdint>

#include "core/device/device_commands.h"

namespace tarn {

struct SettingsModel;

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

}  // namespace tarn
