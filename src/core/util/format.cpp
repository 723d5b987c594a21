#include "core/util/format.h"

namespace tarn {

std::u16string SubstituteText(std::u16string_view pattern, std::u16string_view argument) {
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != u'%') continue;
    std::size_t length = 0;
    if (pattern[i + 1] == u's' || pattern[i + 1] == u'S') length = 2;
    else if (pattern[i + 1] == u'l' && i + 2 < pattern.size() && pattern[i + 2] == u's') length = 3;
    else if (pattern[i + 1] == u'%') {
      ++i;  // "%%" is a literal percent sign in a format text, never the start of a placeholder
      continue;
    }
    if (length == 0) continue;
    std::u16string text(pattern.substr(0, i));
    text += argument;
    text += pattern.substr(i + length);
    return text;
  }
  return std::u16string(pattern);
}

}  // namespace tarn
