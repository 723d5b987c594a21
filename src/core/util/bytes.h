#pragma once
// Little-endian field access for the fixed records that the program stores and sends. Every access is
// bounds-checked by the caller's span: a field outside the span reads as zero and is never written.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

// A text field of 260 UTF-16 units: at most 259 units of text, a NUL, zero fill.
inline constexpr std::size_t kTextFieldUnits = 260;
inline constexpr std::size_t kTextFieldBytes = kTextFieldUnits * 2;

inline std::uint32_t ReadU32(ByteView bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
         std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

inline std::uint16_t ReadU16(ByteView bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return std::uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

inline void WriteU32(MutableByteView bytes, std::size_t offset, std::uint32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return;
  for (int i = 0; i < 4; ++i) bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

inline void WriteU16(MutableByteView bytes, std::size_t offset, std::uint16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return;
  bytes[offset] = std::uint8_t(value);
  bytes[offset + 1] = std::uint8_t(value >> 8);
}

// Reads a UTF-16LE text up to its NUL, at most `units` units (a field without NUL gives all its units).
std::u16string ReadTextField(ByteView bytes, std::size_t offset, std::size_t units = kTextFieldUnits);

// Writes `text` into a field of `units` UTF-16 units: at most units - 1 units, a NUL, zero fill.
void WriteTextField(MutableByteView bytes, std::size_t offset, std::u16string_view text,
                    std::size_t units = kTextFieldUnits);

// A text cut to what a 260-unit field keeps (259 units), for texts stored into such fields.
inline std::u16string FitTextField(std::u16string text) {
  if (text.size() > kTextFieldUnits - 1) text.resize(kTextFieldUnits - 1);
  return text;
}

// Lower-case hexadecimal digits of the bytes, no separators.
std::string ToHex(ByteView bytes);

}  // namespace tarn
