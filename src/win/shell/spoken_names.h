#pragma once
// The texts screen readers say for the program's controls: language texts, read each time they are asked.

#include <string>
#include <string_view>

#include "core/i18n/language_table.h"
#include "win/controls/control_accessible.h"
#include "win/platform/win_text.h"

namespace tarn::win {

// The language's text of `key`; for a key added after the first language files, the program's English
// text when the file has none. The table must outlive the control.
inline TextSource Spoken(const LanguageTable& language, const char* key, std::u16string_view english = {}) {
  return [&language, key, english] { return ToWide(std::u16string(language.TextOr(key, english))); };
}

}  // namespace tarn::win
