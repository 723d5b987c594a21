/*
 * Converts UTF-16 text fields to and from little-endian bytes, with bounds checks that skip any
 * out-of-range access, and renders bytes as lower-case hex.
 */
#include "core/util/bytes.h"

#include <algorithm>

namespace tarn {

std::u16string ReadTextField(ByteView bytes, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    const std::size_t at = offset + 2 * i;
    // Stops when fewer than two bytes remain, so a field running off the end of the span yields
    // only its whole units.
    if (at > bytes.size() || bytes.size() - at < 2) break;
    const char16_t unit = ReadU16(bytes, at);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

void WriteTextField(MutableByteView bytes, std::size_t offset, std::u16string_view text,
                    std::size_t units) {
  if (units == 0 || offset > bytes.size() || bytes.size() - offset < 2 * units) return;
  // Keeps units - 1 so a NUL always follows: with 260 units, a 300-unit text keeps 259. A field
  // that does not fit entirely was already rejected above, and nothing is written then.
  const std::size_t kept = std::min(text.size(), units - 1);
  std::fill_n(bytes.begin() + std::ptrdiff_t(offset), 2 * units, std::uint8_t{0});
  for (std::size_t i = 0; i < kept; ++i) WriteU16(bytes, offset + 2 * i, text[i]);
}

std::string ToHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

}  // namespace tarn
