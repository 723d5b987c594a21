#pragma once
// A stored macro: the binary record kept in the registry and handed unchanged to the mouse encoding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/bytes.h"

namespace tarn {

// Layout of a MacroRecord (little-endian).
inline constexpr std::size_t kMacroRecordSizeOffset = 0;
inline constexpr std::size_t kMacroFormatTagOffset = 4;
inline constexpr std::size_t kMacroIdOffset = 8;
inline constexpr std::size_t kMacroLoopCountOffset = 16;
inline constexpr std::size_t kMacroNameOffset = 20;
inline constexpr std::size_t kMacroNameUnits = 20;  // 19 characters and a NUL
inline constexpr std::size_t kMacroEventCountOffset = 60;
inline constexpr std::size_t kMacroEventsOffset = 64;
inline constexpr std::size_t kMacroHeaderSize = 64;

inline constexpr std::uint32_t kMacroFormatTag = 0xE8E80010;
// loopCount of a macro that is exactly one key press.
inline constexpr std::uint32_t kLoopSingleKeyPress = 0xFFFE;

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
  std::uint32_t formatTag = kMacroFormatTag;
  std::uint32_t macroId = 0;
  std::uint32_t loopCount = 1;
  std::u16string name;
  std::vector<MacroEvent> events;
  // Zero words after the events (list items that were dropped when the record was built).
  std::uint32_t paddingWords = 0;
};

// The record's bytes; recordSize is 64 + 4 x (events + padding).
Bytes EncodeMacroRecord(const MacroRecord& record);

// The number of events a reader may walk: eventCount, or nothing when the bytes are shorter than the
// header or than eventCount events.
std::optional<std::uint32_t> UsableEventCount(ByteView record);

// Reads a record; nothing when it is too short for its header or its eventCount.
std::optional<MacroRecord> DecodeMacroRecord(ByteView record);

}  // namespace tarn
