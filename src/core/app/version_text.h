#pragma once
// The version line of the main window.

#include <string>
#include <string_view>

namespace tarn {

// The language text with the build's version in place of its first "%s", or the version after it when the
// text has no place for one (an older language file).
std::u16string VersionText(std::u16string_view languageText, std::u16string_view version);

}  // namespace tarn
