#pragma once
// The language the user chose, noted beside the settings: an update of the program finds it there and keeps
// that language.

#include <string_view>

namespace tarn {

class RegistryPort;

// Notes `tag` as "Language" (REG_SZ) in the program's settings key; false when the key is missing or cannot
// be written (nothing is created).
bool RememberLanguage(RegistryPort& registry, std::u16string_view tag);

}  // namespace tarn
