#pragma once
// The commands that configure the mouse: 8-byte device reports, the data blocks that follow some of
// them, and the pauses the mouse needs between them.

#include <array>
#include <cstdint>

#include "core/device/driver_channel.h"
#include "core/device/macro_encoding.h"
#include "core/macros/macro_record.h"
#include "core/platform/clock_port.h"
#include "core/util/bytes.h"

namespace tarn {

inline constexpr std::size_t kButtonTableEntries = 16;
inline constexpr std::size_t kSensitivityTableSize = 16;
inline constexpr std::size_t kChunkSize = 32;
inline constexpr std::uint32_t kMacroSlots = 8;
// Pauses in milliseconds: after a report that announces data, and before each 32-byte piece.
inline constexpr std::uint32_t kPauseAfterAnnounce = 10;
inline constexpr std::uint32_t kPauseBeforePiece = 20;

// One DeviceFunctionCode per button-table position.
using ButtonTable = std::array<std::uint32_t, kButtonTableEntries>;
using SensitivityTable = std::array<std::uint8_t, kSensitivityTableSize>;

Report ReportRateReport(std::uint8_t reportRate);
// From a Windows COLORREF (0x00BBGGRR); the mouse takes green first.
Report LedColorReport(std::uint32_t colorRef);
Report LedModeReport(std::uint8_t m, std::uint8_t p, std::uint8_t q);
Report SensitivityTableReport();
Report ButtonTableReport();
Report MacroReport(std::uint8_t slot);
std::array<std::uint8_t, kButtonTableEntries * 4> EncodeButtonTable(const ButtonTable& table);

class DeviceCommands {
 public:
  DeviceCommands(DriverChannel& channel, ClockPort& clock) : channel_(channel), clock_(clock) {}

  bool SendLedColor(std::uint32_t colorRef);
  void SendLedMode(std::uint8_t m, std::uint8_t p, std::uint8_t q);
  bool SendSensitivityTable(const SensitivityTable& table);
  bool SendButtonTable(const ButtonTable& table);
  // Slots 0 to 7.
  bool SendMacroBlock(std::uint32_t slot, const MacroBlock& block);
  // 32-byte pieces, each after a pause; stops at the first piece that fails. The size must be a
  // multiple of 32 (none at all succeeds).
  bool SendChunked(ByteView data);
  // Encodes a stored macro and sends it to the slot (whether that works is not reported). Returns the
  // units in use (1 to 256), or 0 with nothing sent when no record is given.
  int EncodeMacro(std::uint32_t slot, const MacroRecord* record);

 private:
  // The announcing report, the pause after it, then the data in 32-byte pieces.
  bool SendAnnounced(const Report& report, ByteView data);

  DriverChannel& channel_;
  ClockPort& clock_;
};

}  // namespace tarn
