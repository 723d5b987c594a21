/*
 * Joins a language's texts into one string and hands it, with three candidate faces, to
 * ChooseFontFace.
 */
#include "win/shell/language_fonts.h"

#include "win/platform/win_text.h"

namespace tarn::win {

std::wstring AllTexts(const LanguageTable& language) {
  std::wstring all = ToWide(language.Language().name);
  for (std::size_t i = 0; i < kLanguageKeyCount; ++i) all += ToWide(language.Text(i));
  return all;
}

std::wstring FontFaceFor(const LanguageTable& language) {
  const LanguageTable::About& about = language.Language();
  // Candidates go in order of preference: the language's font, then its fall-back, then
  // kDefaultFontFace.
  return ChooseFontFace({ToWide(about.font), ToWide(about.fallbackFont), kDefaultFontFace}, AllTexts(language));
}

}  // namespace tarn::win
