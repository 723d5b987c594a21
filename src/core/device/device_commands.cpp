/*
 * Builds the mouse's 8-byte reports and sends them through the DriverChannel. Tables and macro
 * blocks follow an announcing report: SendAnnounced sends it, pauses, then SendChunked passes the
 * bytes in 32-byte pieces. The sensitivity table is sent whole, because its 16 bytes fit one data
 * request.
 */
#include "core/device/device_commands.h"

namespace tarn {

namespace {

Report MakeReport(std::initializer_list<std::uint8_t> bytes) {
  // Zero-filled, so bytes past those given stay 0.
  Report report{};
  std::copy(bytes.begin(), bytes.end(), report.begin());
  return report;
}

}  // namespace

Report ReportRateReport(std::uint8_t reportRate) { return MakeReport({0x01, reportRate}); }

Report LedColorReport(std::uint32_t colorRef) {
  // For 0x00336699, red is 0x99, green 0x66 and blue 0x33, giving 0C 01 66 99 33 00 00 00.
  const auto red = std::uint8_t(colorRef), green = std::uint8_t(colorRef >> 8), blue = std::uint8_t(colorRef >> 16);
  return MakeReport({0x0C, 0x01, green, red, blue});
}

Report LedModeReport(std::uint8_t m, std::uint8_t p, std::uint8_t q) { return MakeReport({0x0D, 0x01, m, p, q}); }

// In the reports that announce data, bytes 3 and 4 hold the data's length, little-endian.
Report SensitivityTableReport() { return MakeReport({0x11, 0x01, 0x03, 0x10, 0x00}); }
// Bytes 3 and 4 give 0x0040 = 64, the size of the encoded button table.
Report ButtonTableReport() { return MakeReport({0x12, 0x01, 0x00, 0x40, 0x00}); }
// The slot goes in byte 2; bytes 3 and 4 give 0x0200 = 512, one macro block.
Report MacroReport(std::uint8_t slot) { return MakeReport({0x13, 0x01, slot, 0x00, 0x02}); }

std::array<std::uint8_t, kButtonTableEntries * 4> EncodeButtonTable(const ButtonTable& table) {
  std::array<std::uint8_t, kButtonTableEntries * 4> bytes{};
  // Entry i takes bytes 4i to 4i+3, so 16 entries fill 64 bytes, which is two pieces for
  // SendChunked.
  for (std::size_t i = 0; i < table.size(); ++i) WriteU32(bytes, 4 * i, table[i]);
  return bytes;
}

bool DeviceCommands::SendLedColor(std::uint32_t colorRef) {
  if (!channel_.IsOpen()) return false;
  return channel_.SendReport(LedColorReport(colorRef));
}

void DeviceCommands::SendLedMode(std::uint8_t m, std::uint8_t p, std::uint8_t q) {
  if (!channel_.IsOpen()) return;
  channel_.SendReport(LedModeReport(m, p, q));
}

bool DeviceCommands::SendSensitivityTable(const SensitivityTable& table) {
  if (!channel_.IsOpen()) return false;
  if (!channel_.SendReport(SensitivityTableReport())) return false;
  PauseAtLeast(clock_, kPauseAfterAnnounce);
  // Small enough for one data request.
  return channel_.SendDataBlock(table);
}

bool DeviceCommands::SendButtonTable(const ButtonTable& table) {
  return SendAnnounced(ButtonTableReport(), EncodeButtonTable(table));
}

bool DeviceCommands::SendMacroBlock(std::uint32_t slot, const MacroBlock& block) {
  // Checked before narrowing to a byte, so a slot such as 264 cannot wrap to 8.
  if (slot >= kMacroSlots) return false;
  return SendAnnounced(MacroReport(std::uint8_t(slot)), block);
}

bool DeviceCommands::SendAnnounced(const Report& report, ByteView data) {
  if (!channel_.IsOpen()) return false;
  if (!channel_.SendReport(report)) return false;
  PauseAtLeast(clock_, kPauseAfterAnnounce);
  return SendChunked(data);
}

bool DeviceCommands::SendChunked(ByteView data) {
  // The size is checked before the channel, so a misaligned buffer is refused even when the
  // channel is closed, while an empty one succeeds.
  if (data.size() % kChunkSize != 0) return false;
  if (data.empty()) return true;
  if (!channel_.IsOpen()) return false;
  for (std::size_t at = 0; at < data.size(); at += kChunkSize) {
    PauseAtLeast(clock_, kPauseBeforePiece);
    // Pieces already sent stay sent; a 512-byte macro block takes 16 pieces.
    if (!channel_.SendDataBlock(data.subspan(at, kChunkSize))) return false;
  }
  return true;
}

int DeviceCommands::EncodeMacro(std::uint32_t slot, const MacroRecord* record) {
  if (!record) return 0;
  // Needs no initialization, because the encoder fills the whole block.
  MacroBlock block;
  const int units = EncodeMacroBlock(*record, block);
  SendMacroBlock(slot, block);
  return units;
}

}  // namespace tarn
