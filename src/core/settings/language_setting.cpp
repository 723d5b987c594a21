/*
 * Stores a UTF-16 language tag as the REG_SZ value "Language" under the existing settings key,
 * turning it into little-endian bytes by hand.
 */
#include "core/settings/language_setting.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/registry_port.h"
#include "core/settings/settings_store.h"

namespace tarn {

bool RememberLanguage(RegistryPort& registry, std::u16string_view tag) {
  RegKey key = RegKey::Open(registry, kSettingsKeyPath);
  if (!key) return false;
  // UTF-16 with its terminator, as REG_SZ is stored.
  std::vector<std::uint8_t> bytes;
  for (char16_t c : std::u16string(tag) + u'\0') {
    // The low byte comes first, so u"en" becomes 65 00 6E 00 00 00.
    bytes.push_back(std::uint8_t(c & 0xFF));
    bytes.push_back(std::uint8_t(c >> 8));
  }
  return registry.SetValue(key.handle(), u"Language", kRegSz, bytes) == RegStatus::Ok;
}

}  // namespace tarn
