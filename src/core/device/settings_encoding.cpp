/*
 * Maps settings to the byte values the mouse stores: function kinds to codes by table lookup, DPI
 * values to sensitivity codes, lighting settings to the three mode-report bytes, and the three DPI
 * levels to the 16-byte sensitivity table.
 */
#include "core/device/settings_encoding.h"

#include "core/settings/settings_model.h"

namespace tarn {

namespace {

struct KindCode {
  std::uint32_t kind;
  std::uint32_t code;
};

constexpr KindCode kKindCodes[] = {
    {1, 0x00F00001},   {2, 0x00F10001},   {4, 0x00F20001},   {8, 0x00F40001},   {11, 0x00010004},
    {16, 0x00F30001},  {22, 0x00020004},  {32, 0x00CD0003},  {33, 0x00B70003},  {34, 0x00B60003},
    {35, 0x00B50003},  {37, 0x00E90003},  {38, 0x00EA0003},  {39, 0x00E20003},  {64, 0x001B0100},
    {65, 0x00060100},  {66, 0x00190100},  {67, 0x001D0100},  {68, 0x00040100},  {69, 0x00090100},
    {70, 0x00110100},  {71, 0x00130100},  {72, 0x00160100},  {81, 0x003D0400},  {82, 0x000F0800},
    {84, 0x00150800},  {85, 0x00070800},  {116, 0x01C90006}, {117, 0x01CA0006}, {118, 0x01CB0006},
    {122, 0x00000800}, {123, 0x00100800}, {124, 0x002B0400}, {125, 0x00140800}, {126, 0x00570800},
    {127, 0x00560800}, {134, 0x00020007}, {135, 0x00030007}, {137, 0x00010007},
};

}  // namespace

std::uint32_t DeviceCodeOfKind(std::uint32_t kind) {
  // A linear scan where the first matching kind wins; a kind not in the table gives 0.
  for (const auto& entry : kKindCodes)
    if (entry.kind == kind) return entry.code;
  return 0;
}

std::uint8_t SensitivityCode(std::uint32_t dpi) {
  switch (dpi) {
    case 250: return 0x01;
    case 500: return 0x02;
    case 1000: return 0x04;
    case 1250: return 0x05;
    case 1500: return 0x06;
    case 2000: return 0x08;
    case 2500: return 0x25;
    case 3000: return 0x26;
    // 0x80 also marks an unused level, so a DPI of 0 and an unlisted value like 800 both land
    // here.
    default: return 0x80;
  }
}

std::array<std::uint8_t, 3> LedModeBytes(const SettingsModel& model) {
  switch (model.ledMode) {
    case 1:
      // Brightness 0 turns the lighting off, with the same bytes as an unknown mode.
      if (model.ledBrightness == 0) return {0, 0, 0};
      return {1, std::uint8_t(model.ledBrightness), 1};
    case 2: return {2, std::uint8_t(model.ledSpeed), 1};
    case 3: return {3, 2, 3};
    case 4: return {2, 10, 2};
    default: return {0, 0, 0};
  }
}

SensitivityTable BuildSensitivityTable(const SettingsModel& model) {
  SensitivityTable table;
  table.fill(0x80);
  for (std::size_t i = 0; i < 3; ++i) table[i] = SensitivityCode(model.dpiLevels[i]);
  // Copies entries 0 to 7 into 8 to 15. Levels {500, 1000, 2000} give 02 04 08 at positions 0 to 2
  // and 8 to 10, and 0x80 everywhere else.
  for (std::size_t i = 0; i < 8; ++i) table[8 + i] = table[i];
  return table;
}

}  // namespace tarn
