#include "core/i18n/language_loader.h"

#include "core/i18n/char_references.h"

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

std::optional<std::u16string> RootAttribute(const MarkupDocument& document, std::u16string_view name) {
  const MarkupPos root = document.Record(0).firstChild;
  if (root == 0) return std::nullopt;
  const ElementRecord& record = document.Record(root);
  const std::u16string& text = document.Text();
  if (record.start < 0 || record.startTagLength <= 0 || std::size_t(record.start) >= text.size())
    return std::nullopt;
  const std::u16string_view tag =
      std::u16string_view(text).substr(std::size_t(record.start), std::size_t(record.startTagLength));
  // After the element's name: name="value" or name='value' pairs, separated by white space.
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t at = 1;
  while (at < tag.size() && !space(tag[at]) && tag[at] != u'>' && tag[at] != u'/') ++at;
  while (at < tag.size()) {
    while (at < tag.size() && space(tag[at])) ++at;
    const std::size_t nameStart = at;
    while (at < tag.size() && tag[at] != u'=' && !space(tag[at]) && tag[at] != u'>' && tag[at] != u'/') ++at;
    const std::u16string_view attribute = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && space(tag[at])) ++at;
    if (at >= tag.size() || tag[at] != u'=') {
      if (attribute.empty()) ++at;  // a stray '/' or '>'
      continue;
    }
    ++at;
    while (at < tag.size() && space(tag[at])) ++at;
    if (at >= tag.size() || (tag[at] != u'"' && tag[at] != u'\'')) return std::nullopt;
    const char16_t quote = tag[at++];
    const std::size_t end = tag.find(quote, at);
    if (end == std::u16string_view::npos) return std::nullopt;
    if (attribute == name) {
      std::u16string value;
      AppendDecodedText(value, tag.substr(at, end - at));
      return value;
    }
    at = end + 1;
  }
  return std::nullopt;
}

LanguageTable LanguageTableFromDocument(MarkupDocument& document) {
  LanguageTable table;
  auto attribute = [&](std::u16string_view name) { return RootAttribute(document, name).value_or(u""); };
  table.SetLanguage({attribute(u"name"), attribute(u"tag"), attribute(u"font"), attribute(u"fallbackFont")});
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
