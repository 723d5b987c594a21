#pragma once
// The mouse's own macro format: a 512-byte block of 256 two-byte units. Unit 0 is the loop count
// (big-endian); each further unit presses or releases a key (with the pause that follows it in steps of
// 10 ms), or is one half of a long pause, or is empty.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/util/bytes.h"

namespace tarn {

inline constexpr std::size_t kMacroBlockSize = 512;
inline constexpr int kMacroBlockUnits = 256;
using MacroBlock = std::array<std::uint8_t, kMacroBlockSize>;

// First byte of a key unit, before the pause is added to it.
inline constexpr std::uint8_t kUnitKeyPress = 0x01;
inline constexpr std::uint8_t kUnitKeyRelease = 0x81;
// Step codes of a long pause (second byte of its first unit).
inline constexpr std::uint8_t kStep20ms = 1;
inline constexpr std::uint8_t kStep50ms = 2;
inline constexpr std::uint8_t kStep100ms = 3;

struct MacroRecord;

// Encodes a stored macro into a block. Returns the units in use including the loop-count unit
// (1 to 256).
int EncodeMacroBlock(const MacroRecord& record, MacroBlock& block);
// True when every event of the macro finds room in a block (nothing is left out by the encoding).
bool MacroFitsBlock(const MacroRecord& record);

// A macro read back from a block: key presses and releases by HID usage, and pauses.
struct MacroStep {
  enum class Kind : std::uint8_t { Press, Release, Pause };
  Kind kind = Kind::Pause;
  std::uint8_t usage = 0;           // Press and Release
  std::uint32_t milliseconds = 0;   // Pause
  bool operator==(const MacroStep&) const = default;
};

struct DecodedMacro {
  std::uint16_t loopCount = 0;
  std::vector<MacroStep> steps;  // empty units left out; a key's pause follows it as a Pause step
  bool wellFormed = true;        // false when a unit fits none of the forms
};

DecodedMacro DecodeMacroBlock(const MacroBlock& block);

}  // namespace tarn
