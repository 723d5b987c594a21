#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarn {

// Puts `argument` in place of the first string placeholder ("%s", "%ls" or "%S") of a text that comes from
// outside the program (the language file). Nothing else is interpreted: every other character, other
// directives included, stays as written, so no text can make the program read or write memory.
std::u16string SubstituteText(std::u16string_view pattern, std::u16string_view argument);

// Puts the numbers, in turn, in place of the number placeholders ("%d", "%i" or "%u") of such a text; the
// same care: nothing else is interpreted, placeholders beyond the numbers stay as written.
std::u16string SubstituteNumbers(std::u16string_view pattern, std::initializer_list<int> numbers);

}  // namespace tarn
