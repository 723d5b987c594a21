// Every shipped translation beside English: the same texts (every key English has, nothing else, none
// empty), the same format placeholders in the same order (a mismatch would garble or misread a formatted
// text), well-formed, and named by its language tag.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/i18n/language_loader.h"
#include "core/i18n/markup_document.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "core/util/text.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string key;
  std::string text;
};

struct LanguageFile {
  bool wellFormed = false;
  std::string diagnostic;
  std::string name, tag, font;  // what the root element says of the language, as the program reads it
  std::vector<Entry> entries;
};

// The config element's children in file order, read by the program's own reader.
LanguageFile Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LanguageFile file;
  tarn::MarkupDocument doc;
  tarn::IconvCodePages codePages;
  if (!doc.ReadTextBytes(tarn::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                         codePages))
    return file;
  file.wellFormed = doc.Parse();
  file.diagnostic = tarn::ToUtf8(doc.Diagnostic());
  file.name = tarn::ToUtf8(tarn::RootAttribute(doc, u"name").value_or(u""));
  file.tag = tarn::ToUtf8(tarn::RootAttribute(doc, u"tag").value_or(u""));
  file.font = tarn::ToUtf8(tarn::RootAttribute(doc, u"font").value_or(u""));
  doc.ResetPosition();
  if (!doc.FindChild(u"config")) return file;
  for (tarn::MarkupPos pos = doc.Record(doc.ChildPos()).firstChild; pos != 0; pos = doc.Record(pos).nextSibling)
    file.entries.push_back({tarn::ToUtf8(doc.ElementName(pos)), tarn::ToUtf8(doc.ElementData(pos))});
  return file;
}

std::vector<std::string> Placeholders(const std::string& text) {
  static const std::regex kPlaceholder("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]?");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

TEST(Translations, EachHasEveryEnglishTextWithTheSamePlaceholdersAndNothingElse) {
  const fs::path folder = fs::path(TARN_SOURCE_DIR) / "lang";
  const LanguageFile english = Read(folder / "language.xml");
  ASSERT_TRUE(english.wellFormed) << english.diagnostic;
  ASSERT_FALSE(english.entries.empty());
  std::vector<fs::path> translations;
  for (const auto& item : fs::directory_iterator(folder))
    if (item.path().extension() == ".xml" && item.path().filename() != "language.xml") translations.push_back(item);
  for (const fs::path& path : translations) {
    SCOPED_TRACE(path.filename().string());
    const LanguageFile file = Read(path);
    EXPECT_TRUE(file.wellFormed) << file.diagnostic;
    EXPECT_EQ(file.tag, path.stem().string()) << "named by its language tag";
    EXPECT_FALSE(file.name.empty()) << "its own name, for the language menu";
    EXPECT_FALSE(file.font.empty()) << "the font family its script needs";
    std::vector<std::string> keys, englishKeys;
    for (const Entry& entry : file.entries) keys.push_back(entry.key);
    for (const Entry& entry : english.entries) englishKeys.push_back(entry.key);
    EXPECT_EQ(keys, englishKeys) << "every key of English, in its order, and nothing else";
    std::map<std::string, std::string> englishTexts;
    for (const Entry& entry : english.entries) englishTexts.emplace(entry.key, entry.text);
    for (const Entry& mine : file.entries) {
      const auto theirs = englishTexts.find(mine.key);
      if (theirs == englishTexts.end()) continue;
      EXPECT_FALSE(mine.text.empty()) << mine.key;
      EXPECT_EQ(Placeholders(mine.text), Placeholders(theirs->second)) << mine.key << ": " << mine.text;
      EXPECT_EQ(mine.text.find_first_of("\r\n\t"), std::string::npos) << mine.key;
    }
  }
}

// The check itself: a file that drops a key, adds one, swaps two placeholders or adds a percent sign fails.
TEST(Translations, TheCheckCatchesWhatWouldGarbleAText) {
  EXPECT_EQ(Placeholders("Please enter a number from %d to %d."), (std::vector<std::string>{"%d", "%d"}));
  EXPECT_NE(Placeholders("Datei %s fehlt (%d)"), Placeholders("Datei (%d) %s fehlt"));
  EXPECT_NE(Placeholders("100 % sicher"), Placeholders("100 sicher"));
}

}  // namespace
