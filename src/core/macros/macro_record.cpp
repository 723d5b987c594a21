#include "macros/macro_record.h"

#include <algorithm>

namespace tarn {

Bytes EncodeMacroRecord(const MacroRecord& record) {
  const std::size_t size = std::max<std::size_t>(record.recordSize, kMacroHeaderSize + 4 * record.events.size());
  Bytes bytes(size, 0);
  WriteU32(bytes, kMacroRecordSizeOffset, std::uint32_t(size));
  WriteU32(bytes, kMacroFormatTagOffset, record.formatTag);
  WriteU32(bytes, kMacroIdOffset, record.macroId);
  WriteU32(bytes, kMacroLoopCountOffset, record.loopCount);
  WriteTextField(bytes, kMacroNameOffset, record.name, kMacroNameUnits);
  WriteU32(bytes, kMacroEventCountOffset, std::uint32_t(record.events.size()));
  for (std::size_t i = 0; i < record.events.size(); ++i)
    WriteU32(bytes, kMacroEventsOffset + 4 * i, record.events[i].Word());
  return bytes;
}

std::optional<MacroRecord> DecodeMacroRecord(ByteView bytes) {
  if (bytes.size() < kMacroHeaderSize) return std::nullopt;
  const std::uint32_t count = ReadU32(bytes, kMacroEventCountOffset);
  if (count > (bytes.size() - kMacroHeaderSize) / 4) return std::nullopt;
  MacroRecord record;
  record.recordSize = ReadU32(bytes, kMacroRecordSizeOffset);
  record.formatTag = ReadU32(bytes, kMacroFormatTagOffset);
  record.macroId = ReadU32(bytes, kMacroIdOffset);
  record.loopCount = ReadU32(bytes, kMacroLoopCountOffset);
  record.name = ReadTextField(bytes, kMacroNameOffset, kMacroNameUnits);
  record.events.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    record.events.push_back(MacroEvent::FromWord(ReadU32(bytes, kMacroEventsOffset + 4 * i)));
  record.raw.assign(bytes.begin(), bytes.end());
  return record;
}

}  // namespace tarn
