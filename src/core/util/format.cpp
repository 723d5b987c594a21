#include "core/util/format.h"

namespace tarn {

namespace {

struct Placeholder {
  std::size_t at = std::u16string_view::npos;
  std::size_t length = 0;
};

// The first placeholder at or after `from` whose directive `accept` takes (it answers the directive's
// length after the '%', 0 for one it does not take). "%%" is a literal percent sign in a format text, never
// the start of a placeholder.
template <class Accept>
Placeholder FindPlaceholder(std::u16string_view pattern, std::size_t from, Accept accept) {
  for (std::size_t i = from; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != u'%') continue;
    if (pattern[i + 1] == u'%') {
      ++i;
      continue;
    }
    if (const std::size_t length = accept(pattern.substr(i + 1)); length != 0) return {i, length + 1};
  }
  return {};
}

}  // namespace

std::u16string SubstituteText(std::u16string_view pattern, std::u16string_view argument) {
  const Placeholder found = FindPlaceholder(pattern, 0, [](std::u16string_view d) -> std::size_t {
    if (d[0] == u's' || d[0] == u'S') return 1;
    return d.size() > 1 && d[0] == u'l' && d[1] == u's' ? 2 : 0;
  });
  if (found.length == 0) return std::u16string(pattern);
  std::u16string text(pattern.substr(0, found.at));
  text += argument;
  text += pattern.substr(found.at + found.length);
  return text;
}

std::u16string SubstituteNumbers(std::u16string_view pattern, std::initializer_list<int> numbers) {
  std::u16string text(pattern);
  std::size_t from = 0;
  for (const int number : numbers) {
    const Placeholder found = FindPlaceholder(text, from, [](std::u16string_view d) -> std::size_t {
      return d[0] == u'd' || d[0] == u'i' || d[0] == u'u' ? 1 : 0;
    });
    if (found.length == 0) break;
    std::u16string digits;
    for (const char c : std::to_string(number)) digits += char16_t(c);
    text.replace(found.at, found.length, digits);
    from = found.at + digits.size();
  }
  return text;
}

}  // namespace tarn
