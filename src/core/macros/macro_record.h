#pragma once
// A stored macro: the binary record kept in the registry and handed unchanged to the mouse encoding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/util/bytes.h"

namespace tarn {

// The fixed part before the events, and where in it the number of events stands.
inline constexpr std::size_t kMacroRecordHeaderSize = 64;
inline constexpr std::size_t kMacroRecordEventCountOffset = 60;
// The tag this program writes; readers look only at its high 16 bits.
inline constexpr std::uint32_t kMacroRecordTag = 0xE8E80010;

// Kind byte of a MacroEvent word (bits 24 to 31).
enum class MacroEventKind : std::uint8_t { KeyPress = 0xC0, KeyRelease = 0xE0, Delay = 0xA0 };

struct MacroEvent {
  std::uint8_t kind = 0;    // a MacroEventKind, or any other byte in a foreign record
  std::uint32_t value = 0;  // 24 bits: a virtual-key code or milliseconds

  static MacroEvent Of(MacroEventKind kind, std::uint32_t value) { return {std::uint8_t(kind), value & 0xFFFFFF}; }
  static MacroEvent FromWord(std::uint32_t word) { return {std::uint8_t(word >> 24), word & 0xFFFFFF}; }
  std::uint32_t Word() const { return std::uint32_t(kind) << 24 | (value & 0xFFFFFF); }
  bool Is(MacroEventKind k) const { return kind == std::uint8_t(k); }
  bool operator==(const MacroEvent&) const = default;
};

struct MacroRecord {
  // Bytes of the stored value: 64 + 4 x the event list's items when it was built, which can be more than
  // the events (dropped leading pauses leave zero words). Encoding writes at least the events.
  std::uint32_t recordSize = 0;
  std::uint32_t formatTag = kMacroRecordTag;
  std::uint32_t macroId = 0;
  std::uint32_t loopCount = 1;
  std::u16string name;
  std::vector<MacroEvent> events;  // eventCount is events.size()
  // The value exactly as it was read, to be handed on unchanged; empty for a record built in memory.
  Bytes raw;
};

// The record's bytes: max(recordSize, 64 + 4 x events) of them, zero after the events.
Bytes EncodeMacroRecord(const MacroRecord& record);

// Reads a stored value; nothing when it is too short for its header (name and eventCount) or for its
// eventCount events. Never reads past the bytes given.
std::optional<MacroRecord> DecodeMacroRecord(ByteView bytes);

}  // namespace tarn
