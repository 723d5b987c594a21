// Choosing the language while the program runs: the shipped files found with their own names, and the
// chosen one put in place as language.xml whole or not at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/i18n/language_choice.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/language_setting.h"
#include "core/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

class LanguageChoice : public ::testing::Test {
 protected:
  LanguageChoice() {
    fs::remove_all(root);
    fs::create_directories(program / "languages");
    Put("language.xml", kEnglish);
  }
  ~LanguageChoice() override { fs::remove_all(root); }
  void Put(const std::string& name, const std::string& text) { std::ofstream(program / name, std::ios::binary) << text; }
  std::string Get(const std::string& name) {
    std::ifstream in(program / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static constexpr const char* kEnglish =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><language name=\"English\" tag=\"en\"><config/></language>";
  static constexpr const char* kGerman =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><language name=\"Deutsch\" tag=\"de\"><config/></language>";
  const fs::path root = fs::temp_directory_path() / ("tarn-choice-" + std::to_string(getpid()));
  const fs::path program = root / "C" / "Tarn";
  tarn::FolderFiles files{root};
  tarn::IconvCodePages codePages;
  const std::u16string dir = u"C:\\Tarn\\";
};

TEST_F(LanguageChoice, TheShippedFilesAreListedByTheirOwnNamesInMenuOrder) {
  Put("languages/de.xml", kGerman);
  Put("languages/en.xml", kEnglish);
  Put("languages/ja.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><language name=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\" font=\"Yu Gothic UI\" fallbackFont=\"MS UI Gothic\"><config/></language>");
  Put("languages/ko.xml", "<language><config/></language>");  // names nothing: its tag stands in
  Put("languages/xx.xml", "<language name=\"Not shipped\"><config/></language>");
  const std::vector<tarn::LanguageEntry> expected = {
      {u"en", u"English", u"", u""},
      {u"de", u"Deutsch", u"", u""},
      {u"ja", u"\u65E5\u672C\u8A9E", u"Yu Gothic UI", u"MS UI Gothic"},
      {u"ko", u"ko", u"", u""}};
  EXPECT_EQ(tarn::FindLanguages(files, codePages, dir), expected);
}

TEST_F(LanguageChoice, TheChosenFileReplacesLanguageXmlWholeOrNotAtAll) {
  Put("languages/de.xml", kGerman);
  Put("languages/fr.xml", "");
  struct Case {
    const char16_t* tag;
    bool installed;
  };
  const Case cases[] = {
      {u"..\\..\\Windows\\win", false},  // not a shipped tag: never part of a path
      {u"xx", false},
      {u"it", false},  // shipped, but its file is missing
      {u"fr", false},  // an empty file would leave the program without texts
      {u"de", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag, c.tag + std::char_traits<char16_t>::length(c.tag)));
    const std::string before = Get("language.xml");
    EXPECT_EQ(tarn::InstallLanguage(files, dir, c.tag), c.installed);
    EXPECT_EQ(Get("language.xml"), c.installed ? std::string(kGerman) : before);
    EXPECT_FALSE(fs::exists(program / "language.xml.new"));
  }
}

// An update of the program finds the language chosen in the tray where the installer looks first.
TEST(RememberLanguage, TheTagIsAStringInTheSettingsKey) {
  tarn::MemoryRegistry registry;
  EXPECT_FALSE(tarn::RememberLanguage(registry, u"de")) << "no settings key yet: nothing is created";
  registry.Put(tarn::kSettingsKeyPath, u"FirstRun", tarn::kRegBinary, tarn::Bytes{1, 0, 0, 0});
  ASSERT_TRUE(tarn::RememberLanguage(registry, u"zh-Hans"));
  const auto value = registry.Get(tarn::kSettingsKeyPath, u"Language");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, tarn::kRegSz);
  EXPECT_EQ(value->data, (tarn::Bytes{'z', 0, 'h', 0, '-', 0, 'H', 0, 'a', 0, 'n', 0, 's', 0, 0, 0}));
}

// The list the program knows is the list the build ships: a file added to lang/ without it would never be
// offered, a tag without a file never found.
TEST(ShippedLanguages, AreTheFilesOfTheSource) {
  std::set<std::u16string> files = {u"en"};
  for (const auto& item : fs::directory_iterator(fs::path(TARN_SOURCE_DIR) / "lang"))
    if (item.path().extension() == ".xml" && item.path().filename() != "language.xml")
      files.insert(item.path().stem().u16string());
  const std::set<std::u16string> known(tarn::kShippedLanguageTags.begin(), tarn::kShippedLanguageTags.end());
  EXPECT_EQ(known, files);
}

}  // namespace
