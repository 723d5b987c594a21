#pragma once
// A text of the language file as Windows takes it.

#include <string>

#include "core/i18n/language_table.h"
#include "win/platform/win_text.h"

namespace tarn::win {

inline std::wstring Text(const LanguageTable& language, const char* key) { return ToWide(language.Text(key)); }

}  // namespace tarn::win
