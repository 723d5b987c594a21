/*
 * Puts the version into the language text, or appends it when substituting changes nothing.
 */
#include "core/app/version_text.h"

#include "core/util/format.h"

namespace tarn {

std::u16string VersionText(std::u16string_view languageText, std::u16string_view version) {
  std::u16string text = SubstituteText(languageText, version);
  if (text != languageText) return text;
  if (text.empty()) return std::u16string(version);
  return text + u" " + std::u16string(version);
}

}  // namespace tarn
