#pragma once
// The face a language draws with: the family its file names, its fall-back, or an installed family that
// has every letter of its texts.

#include <string>

#include "core/i18n/language_table.h"
#include "win/framework/font_set.h"

namespace tarn::win {

// Every text the language shows (each key and its own name), one after the other.
std::wstring AllTexts(const LanguageTable& language);
std::wstring FontFaceFor(const LanguageTable& language);

}  // namespace tarn::win
