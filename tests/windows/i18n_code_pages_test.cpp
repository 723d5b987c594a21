// The system's code-page conversion, and language files read through the Windows ports.

#include <gtest/gtest.h>
#include <windows.h>

#include "core/i18n/language_loader.h"
#include "core/i18n/markup_document.h"
#include "shared/language_encodings.h"
#include "win/platform/win_code_pages.h"
#include "win/platform/win_files.h"
#include "win/platform/win_text.h"

namespace {

// The string_view built from a char pointer ends at the first NUL byte, so no case below can
// contain a zero byte.
tarn::Bytes B(std::string_view s) { return tarn::Bytes(s.begin(), s.end()); }

// Each case pairs bytes with the UTF-16 text the system's tables give for them. In the UTF-8 case
// with the stray \xFF, the bad byte becomes U+FFFD and the call still succeeds.
TEST(Win32CodePages, ConvertsWithTheSystemTables) {
  tarn::Win32CodePages codePages;
  const struct {
    std::uint32_t codePage;
    const char* bytes;
    const char16_t* text;
  } cases[] = {
      {1252, "\x80\xE9\x85", u"\u20AC\u00E9\u2026"},
      {65001, "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
      {65001, "a\xFF" "b", u"a\uFFFDb"},
      {20866, "\xE1", u"\u0410"},
      {932, "\x82\xA0", u"\u3042"},
      {tarn::kAnsiCodePage, "plain", u"plain"},
  };
  for (const auto& c : cases) {
    std::u16string text;
    ASSERT_TRUE(codePages.ToUtf16(c.codePage, B(c.bytes), text)) << c.codePage;
    EXPECT_EQ(text, c.text) << c.codePage;
  }
  // The stale text checks that the output is replaced, not appended to.
  std::u16string text = u"stale";
  EXPECT_TRUE(codePages.ToUtf16(1252, {}, text));
  EXPECT_TRUE(text.empty());
  // A code page number the call does not accept makes it return false.
  EXPECT_FALSE(codePages.ToUtf16(12345, B("a"), text));
}

class WindowsLanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // GetTempPathW ends its path with a backslash, so the prefix is appended directly. The process
    // id keeps runs in separate processes out of each other's folders.
    folder = tarn::FromWide(temp) + u"tarn-i18n-" + tarn::FromWide(std::to_wstring(GetCurrentProcessId()));
    ASSERT_EQ(files.CreateFolder(folder), tarn::FileError::None);
    path = folder + u"\\language.xml";
  }
  // The file goes first because RemoveDirectoryW removes only an empty folder.
  void TearDown() override {
    DeleteFileW(tarn::ToWide(path).c_str());
    RemoveDirectoryW(tarn::ToWide(folder).c_str());
  }
  tarn::Win32Files files;
  tarn::Win32CodePages codePages;
  std::u16string folder, path;
};

TEST_F(WindowsLanguageFile, EveryEncodingGivesTheSameTexts) {
  // Every key, each text with characters that need the conversion.
  std::u16string xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<language><config>";
  tarn::LanguageTable expected;
  for (std::string_view key : tarn::kLanguageKeys) {
    const std::u16string name(key.begin(), key.end());
    // The markup holds &amp;, and the expected table holds a bare &, so each text also proves that
    // entities are resolved.
    const std::u16string text = name + u" \u00E9\u20AC\u2026 &amp;";
    xml += u"<" + name + u">" + text + u"</" + name + u">\r\n";
    expected.Set(key, name + u" \u00E9\u20AC\u2026 &");
  }
  xml += u"</config></language>";
  tarn_test::ExpectSameTextsInEveryEncoding(files, codePages, path, xml, expected);
}

TEST_F(WindowsLanguageFile, MissingFileGivesTheSystemMessage) {
  tarn::MarkupDocument doc;
  // With no file at the path, the table comes back empty and the document carries the system's
  // file-not-found text.
  const tarn::LanguageTable table = tarn::LoadLanguageTable(path, files, codePages, doc);
  EXPECT_TRUE(table.Text("str_ok").empty());
  EXPECT_EQ(doc.Diagnostic(), u"The system cannot find the file specified.");
}

}  // namespace
