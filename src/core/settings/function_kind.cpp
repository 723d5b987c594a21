/*
 * Looks up the display text of a function kind in the language table by the kind's language key.
 */
#include "core/settings/function_kind.h"

#include "core/i18n/language_table.h"

namespace tarn {

std::u16string FunctionKindText(std::uint32_t kind, const LanguageTable& language) {
  const FunctionKindInfo* info = FindFunctionKind(kind);
  if (!info || info->languageKey.empty()) return {};
  return language.Text(info->languageKey);
}

}  // namespace tarn
