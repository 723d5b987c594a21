#include "core/i18n/language_loader.h"

#include <bitset>
#include <string>

namespace tarn {

std::u16string LookupText(MarkupDocument& document, std::u16string_view section, std::u16string_view key) {
  document.ResetPosition();
  while (document.FindChild(section)) {
    document.EnterChild();
    if (document.FindChild(key)) return document.ChildData();
  }
  return {};
}

LanguageTable LanguageTableFromDocument(MarkupDocument& document) {
  LanguageTable table;
  if ((document.Flags() & MarkupDocument::kIgnoreCase) != 0) {  // never so in the program: ask key by key
    for (std::string_view key : kLanguageKeys)
      table.Set(key, LookupText(document, u"config", std::u16string(key.begin(), key.end())));
    return table;
  }
  // One walk down the chain of "config" elements gives what LookupText gives per key: a key found in an
  // outer element hides any deeper one. Asking per key would cost keys x depth on a deeply nested file.
  std::bitset<kLanguageKeyCount> found;
  const MarkupPos root = document.Record(0).firstChild;
  auto firstConfig = [&](MarkupPos parent) -> MarkupPos {
    if (parent == 0) return 0;
    for (MarkupPos p = document.Record(parent).firstChild; p != 0; p = document.Record(p).nextSibling)
      if (document.NameMatches(p, u"config")) return p;
    return 0;
  };
  std::string key;
  for (MarkupPos config = firstConfig(root); config != 0; config = firstConfig(config)) {
    for (MarkupPos p = document.Record(config).firstChild; p != 0; p = document.Record(p).nextSibling) {
      const std::u16string_view name = document.ElementName(p);
      if (name.size() > 40 || name.size() < 5 || name[0] != u's') continue;  // keys are "str_" and short
      key.assign(name.begin(), name.end());
      bool ascii = true;
      for (char16_t c : name) ascii = ascii && c < 0x80;
      if (!ascii) continue;
      const auto index = LanguageKeyIndex(key);
      if (!index || found[*index]) continue;
      found.set(*index);
      table.Set(key, document.ElementData(p));
    }
  }
  return table;
}

LanguageTable LoadLanguageTable(std::u16string_view path, FilePort& files, CodePagePort& codePages,
                                MarkupDocument& document) {
  // The parse result does not matter: a damaged file still gives the elements it has.
  if (document.ReadTextFile(files, path, codePages)) document.Parse();
  return LanguageTableFromDocument(document);
}

LanguageTable LoadLanguageTable(std::u16string_view path, FilePort& files, CodePagePort& codePages) {
  MarkupDocument document;
  return LoadLanguageTable(path, files, codePages, document);
}

}  // namespace tarn
