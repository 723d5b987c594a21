#pragma once
// Small text helpers of the markup reader, shared by its decoding and its element index.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/util/text.h"

namespace tarn::markup {

// Offsets and lengths in the reader's notes and messages.
inline std::u16string Decimal(std::size_t n) { return Widen(std::to_string(n)); }

inline char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Names compared without regard to ASCII case.
inline bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace tarn::markup
