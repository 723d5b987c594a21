#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarn {

// A decimal number as an edit holds it: leading blanks, an optional sign, digits and nothing after them.
// Values beyond the 32-bit range are clamped to it (as the C library's conversion does).
std::optional<std::int64_t> ParseDecimal(std::u16string_view text);

}  // namespace tarn
