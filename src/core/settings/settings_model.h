#pragma once
// The settings of the Profile being edited and the table of the five Profiles, with their exact
// byte images (the body of a profile file and the registry value ConfigInfo).

#include <array>
#include <cstdint>
#include <string>

#include "core/util/bytes.h"

namespace tarn {

class LanguageTable;

inline constexpr std::uint32_t kModelTag = 0x8080BABA;
inline constexpr std::uint32_t kEntryTag = 0x0000BEBE;
inline constexpr std::size_t kButtonCount = 7;
inline constexpr std::size_t kProfileCount = 5;

inline constexpr std::size_t kButtonAssignmentSize = 3144;
inline constexpr std::size_t kSettingsModelSize = 22584;
inline constexpr std::size_t kProfileFileSize = kSettingsModelSize + 1;  // plus the trailing byte
inline constexpr std::size_t kProfileEntrySize = 1600;
inline constexpr std::size_t kProfileTableSize = kProfileEntrySize * kProfileCount;  // 8000

// Byte offsets within the images.
namespace layout {
inline constexpr std::size_t kButtonsOffset = 4;
inline constexpr std::size_t kDpiLevels = 22012;
inline constexpr std::size_t kReportRate = 22024;
inline constexpr std::size_t kProfileName = 22028;
inline constexpr std::size_t kLedCustomColor = 22548;
inline constexpr std::size_t kLedPresetColor = 22552;
inline constexpr std::size_t kLedUseCustom = 22556;
inline constexpr std::size_t kLedPresetIndex = 22560;
inline constexpr std::size_t kLedMode = 22564;
inline constexpr std::size_t kPointerPrecision = 22568;
inline constexpr std::size_t kPointerSpeed = 22572;
inline constexpr std::size_t kLedBrightness = 22576;
inline constexpr std::size_t kLedSpeed = 22580;
// Within a ButtonAssignment.
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kMacroChoice = 4;
inline constexpr std::size_t kComboModifiers = 8;  // the 536-byte parameter block starts here
inline constexpr std::size_t kComboCode = 12;
inline constexpr std::size_t kActionCode = 16;
inline constexpr std::size_t kActionTarget = 20;
inline constexpr std::size_t kReservedWord = 540;
inline constexpr std::size_t kLabel = 544;
inline constexpr std::size_t kReservedTail = 1064;
inline constexpr std::size_t kReservedTailSize = 2080;
inline constexpr std::size_t kParameterBlockSize = 536;
// Within a ProfileEntry.
inline constexpr std::size_t kEntryTagOffset = 0;
inline constexpr std::size_t kIsCurrent = 4;
inline constexpr std::size_t kAutoSwitch = 8;
inline constexpr std::size_t kDisplayName = 12;
inline constexpr std::size_t kFilePath = 532;
inline constexpr std::size_t kProgramPath = 1052;
inline constexpr std::size_t kMacroIds = 1572;
}  // namespace layout

constexpr std::size_t ButtonOffset(std::size_t index) {
  return layout::kButtonsOffset + kButtonAssignmentSize * index;
}

struct ButtonAssignment {
  std::uint32_t kind = 0;
  std::uint32_t macroChoice = 0;
  std::uint32_t comboModifiers = 0;
  std::uint32_t comboCode = 0;
  std::uint32_t actionCode = 0;
  std::u16string actionTarget;
  std::uint32_t reservedWord = 0;  // kept as read
  std::u16string label;
  std::array<std::uint8_t, layout::kReservedTailSize> reservedTail{};  // kept as read

  bool operator==(const ButtonAssignment&) const = default;
};

struct SettingsModel {
  std::uint32_t modelTag = 0;
  std::array<ButtonAssignment, kButtonCount> buttons{};
  std::array<std::uint32_t, 3> dpiLevels{};
  std::uint32_t reportRate = 0;
  std::u16string profileName;
  std::uint32_t ledCustomColor = 0;
  std::uint32_t ledPresetColor = 0;
  std::uint32_t ledUseCustom = 0;
  std::uint32_t ledPresetIndex = 0;
  std::uint32_t ledMode = 0;
  std::uint32_t pointerPrecision = 0;
  std::uint32_t pointerSpeed = 0;
  std::uint32_t ledBrightness = 0;
  std::uint32_t ledSpeed = 0;

  bool operator==(const SettingsModel&) const = default;
};

struct ProfileEntry {
  std::uint32_t entryTag = 0;
  std::uint32_t isCurrent = 0;
  std::uint32_t autoSwitch = 0;
  std::u16string displayName;
  std::u16string filePath;
  std::u16string programPath;
  std::array<std::uint32_t, kButtonCount> macroIds{};

  bool operator==(const ProfileEntry&) const = default;
};

struct ProfileTable {
  std::array<ProfileEntry, kProfileCount> entries{};

  bool operator==(const ProfileTable&) const = default;
};

// Images. Decoding reads what the bytes hold; bytes missing at the end count as zero and bytes beyond
// the image are ignored, so any input is safe to decode.
void EncodeButtonAssignment(const ButtonAssignment& button, MutableByteView out);  // 3144 bytes
ButtonAssignment DecodeButtonAssignment(ByteView image);
Bytes EncodeSettingsModel(const SettingsModel& model);  // 22584 bytes
SettingsModel DecodeSettingsModel(ByteView image);
Bytes EncodeProfileTable(const ProfileTable& table);  // 8000 bytes
ProfileTable DecodeProfileTable(ByteView image);

// Factory settings: everything zero except the defaults; labels are the kinds' display texts.
void LoadDefaults(SettingsModel& model, const LanguageTable& language);

}  // namespace tarn
