#include "macros/macro_record.h"

namespace tarn {

Bytes EncodeMacroRecord(const MacroRecord& record) {
  const std::size_t words = record.events.size() + record.paddingWords;
  Bytes bytes(kMacroHeaderSize + 4 * words, 0);
  WriteU32(bytes, kMacroRecordSizeOffset, std::uint32_t(bytes.size()));
  WriteU32(bytes, kMacroFormatTagOffset, record.formatTag);
  WriteU32(bytes, kMacroIdOffset, record.macroId);
  WriteU32(bytes, kMacroLoopCountOffset, record.loopCount);
  WriteTextField(bytes, kMacroNameOffset, record.name, kMacroNameUnits);
  WriteU32(bytes, kMacroEventCountOffset, std::uint32_t(record.events.size()));
  for (std::size_t i = 0; i < record.events.size(); ++i)
    WriteU32(bytes, kMacroEventsOffset + 4 * i, record.events[i].Word());
  return bytes;
}

std::optional<std::uint32_t> UsableEventCount(ByteView record) {
  if (record.size() < kMacroHeaderSize) return std::nullopt;
  const std::uint32_t count = ReadU32(record, kMacroEventCountOffset);
  if (count > (record.size() - kMacroHeaderSize) / 4) return std::nullopt;
  return count;
}

std::optional<MacroRecord> DecodeMacroRecord(ByteView bytes) {
  const auto count = UsableEventCount(bytes);
  if (!count) return std::nullopt;
  MacroRecord record;
  record.formatTag = ReadU32(bytes, kMacroFormatTagOffset);
  record.macroId = ReadU32(bytes, kMacroIdOffset);
  record.loopCount = ReadU32(bytes, kMacroLoopCountOffset);
  record.name = ReadTextField(bytes, kMacroNameOffset, kMacroNameUnits);
  record.events.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i)
    record.events.push_back(MacroEvent::FromWord(ReadU32(bytes, kMacroEventsOffset + 4 * i)));
  record.paddingWords = std::uint32_t((bytes.size() - kMacroHeaderSize) / 4 - *count);
  return record;
}

}  // namespace tarn
