#pragma once

#include <string>
#include <string_view>

namespace tarn {

// Puts `argument` in place of the first string placeholder ("%s", "%ls" or "%S") of a text that comes from
// outside the program (the language file). Nothing else is interpreted: every other character, other
// directives included, stays as written, so no text can make the program read or write memory.
std::u16string SubstituteText(std::u16string_view pattern, std::u16string_view argument);

}  // namespace tarn
