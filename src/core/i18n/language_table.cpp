/*
 * Maps each key name to its slot in a fixed array of texts. A compile-time copy of the key list,
 * sorted by name with each entry keeping its list position, lets LanguageKeyIndex binary-search a
 * name. Text and Set both go through that index, so a name outside the list reads as the shared
 * empty text and is refused on writing.
 */
#include "core/i18n/language_table.h"

#include <algorithm>
#include <utility>

namespace tarn {

namespace {

struct SortedKeys {
  std::array<std::pair<std::string_view, std::size_t>, kLanguageKeyCount> entries{};
  constexpr SortedKeys() {
    for (std::size_t i = 0; i < kLanguageKeyCount; ++i) entries[i] = {kLanguageKeys[i], i};
    std::sort(entries.begin(), entries.end());
  }
};

constexpr SortedKeys kSortedKeys;

}  // namespace

std::optional<std::size_t> LanguageKeyIndex(std::string_view key) {
  const auto& e = kSortedKeys.entries;
  auto it = std::lower_bound(e.begin(), e.end(), key,
                             [](const auto& entry, std::string_view k) { return entry.first < k; });
  // lower_bound stops at the first entry not below the key; it is a match only when that name is
  // equal to it.
  if (it == e.end() || it->first != key) return std::nullopt;
  return it->second;
}

LanguageTable LanguageTable::FromMap(const std::map<std::string, std::u16string>& texts) {
  LanguageTable table;
  for (const auto& [key, text] : texts) table.Set(key, text);
  return table;
}

const std::u16string& LanguageTable::Text(std::string_view key) const {
  static const std::u16string kEmpty;
  const auto index = LanguageKeyIndex(key);
  return index ? texts_[*index] : kEmpty;
}

bool LanguageTable::Set(std::string_view key, std::u16string text) {
  const auto index = LanguageKeyIndex(key);
  if (!index) return false;
  texts_[*index] = std::move(text);
  return true;
}

}  // namespace tarn
