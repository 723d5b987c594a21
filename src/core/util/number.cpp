/*
 * Parses a decimal edit text into a value in the 32-bit range, held in 64 bits so the clamping
 * never overflows.
 */
#include "core/util/number.h"

#include <algorithm>

namespace tarn {

std::optional<std::int64_t> ParseDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  const std::size_t digits = i;
  std::int64_t magnitude = 0;
  // The cap at 2^31 stops the value growing and lets "-2147483648" come back exact; positive
  // values are then clamped to 2147483647.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - u'0'), 0x80000000ll);
  if (i == digits || i != text.size()) return std::nullopt;
  if (negative) return -magnitude;
  return std::min<std::int64_t>(magnitude, 0x7FFFFFFF);
}

}  // namespace tarn
