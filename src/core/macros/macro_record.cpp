/*
 * Converts a MacroRecord to its little-endian stored bytes and back. The layout is a 64-byte
 * header holding the size, tag, id, loop count and a 20-unit name, with the event count at offset
 * 60, followed by one 32-bit word per event.
 */
#include "core/macros/macro_record.h"

#include <algorithm>

namespace tarn {

namespace {

// Layout of a record (little-endian).
constexpr std::size_t kSizeOffset = 0;
constexpr std::size_t kTagOffset = 4;
constexpr std::size_t kIdOffset = 8;
constexpr std::size_t kLoopCountOffset = 16;
constexpr std::size_t kNameOffset = 20;
constexpr std::size_t kNameUnits = 20;  // 19 characters and a NUL
constexpr std::size_t kEventsOffset = kMacroRecordHeaderSize;

}  // namespace

Bytes EncodeMacroRecord(const MacroRecord& record) {
  // A recordSize above the events' need keeps its trailing zero words. For example, recordSize 80
  // with 3 events gives max(80, 76) = 80 bytes, while recordSize 0 gives 76.
  const std::size_t size = std::max<std::size_t>(record.recordSize, kMacroRecordHeaderSize + 4 * record.events.size());
  Bytes bytes(size, 0);
  WriteU32(bytes, kSizeOffset, std::uint32_t(size));
  WriteU32(bytes, kTagOffset, record.formatTag);
  WriteU32(bytes, kIdOffset, record.macroId);
  WriteU32(bytes, kLoopCountOffset, record.loopCount);
  WriteTextField(bytes, kNameOffset, record.name, kNameUnits);
  WriteU32(bytes, kMacroRecordEventCountOffset, std::uint32_t(record.events.size()));
  for (std::size_t i = 0; i < record.events.size(); ++i)
    WriteU32(bytes, kEventsOffset + 4 * i, record.events[i].Word());
  return bytes;
}

std::optional<MacroRecord> DecodeMacroRecord(ByteView bytes) {
  if (bytes.size() < kMacroRecordHeaderSize) return std::nullopt;
  const std::uint32_t count = ReadU32(bytes, kMacroRecordEventCountOffset);
  // Dividing the space avoids overflow from a huge count. For example, 72 bytes hold (72 - 64) / 4
  // = 2 events, so a count of 3 is refused.
  if (count > (bytes.size() - kMacroRecordHeaderSize) / 4) return std::nullopt;
  MacroRecord record;
  // Kept as read, even when it differs from the byte count; WriteMacro checks it later.
  record.recordSize = ReadU32(bytes, kSizeOffset);
  record.formatTag = ReadU32(bytes, kTagOffset);
  record.macroId = ReadU32(bytes, kIdOffset);
  record.loopCount = ReadU32(bytes, kLoopCountOffset);
  record.name = ReadTextField(bytes, kNameOffset, kNameUnits);
  record.events.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    record.events.push_back(MacroEvent::FromWord(ReadU32(bytes, kEventsOffset + 4 * i)));
  record.raw.assign(bytes.begin(), bytes.end());
  return record;
}

}  // namespace tarn
