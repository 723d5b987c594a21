// Loading the visible texts from a language file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/app/write_notices.h"
#include "core/i18n/language_loader.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "core/util/text.h"
#include "shared/language_encodings.h"

namespace {

using tarn::LanguageTable;
using tarn::MarkupDocument;

// Parses the text and asks for one key through the config chain, giving the reference that the
// loader's single walk must match.
std::u16string Lookup(const std::u16string& xml, std::u16string_view key) {
  MarkupDocument doc;
  doc.SetText(xml);
  doc.Parse();
  return tarn::LookupText(doc, u"config", key);
}

struct LookupCase {
  const char* what;
  const char16_t* xml;
  const char16_t* key;
  const char16_t* text;
};

// Each case pins one rule of the search. Only the first config child of the first root element
// starts it, and a config nested directly in a searched config continues it. An outer key is found
// before a deeper one even when the deeper one comes first in the text.
const LookupCase kLookupCases[] = {
    {"text in the config child of the root", u"<a><config><str_ok>OK</str_ok></config></a>", u"str_ok", u"OK"},
    {"a second config element is not searched",
     u"<a><config><x/></config><config><str_ok>OK</str_ok></config></a>", u"str_ok", u""},
    {"nested config elements are searched in turn",
     u"<a><config><str_ok>1</str_ok><config><str_apply>2</str_apply><config><str_exit>3</str_exit></config>"
     u"</config></config></a>",
     u"str_exit", u"3"},
    {"an outer text hides a nested one", u"<a><config><config><str_ok>inner</str_ok></config><str_ok>outer</str_ok>"
                                         u"</config></a>",
     u"str_ok", u"outer"},
    {"letter case of the key counts", u"<a><config><Str_ok>OK</Str_ok></config></a>", u"str_ok", u""},
    {"the first of two equal keys counts", u"<a><config><str_ok>1</str_ok><str_ok>2</str_ok></config></a>",
     u"str_ok", u"1"},
    {"only the first root element counts", u"<a/><b><config><str_ok>OK</str_ok></config></b>", u"str_ok", u""},
    {"references are decoded", u"<a><config><str_ok>A&amp;B&#x263A;</str_ok></config></a>", u"str_ok",
     u"A&B\u263A"},
    {"references in CDATA stay as written", u"<a><config><str_ok><![CDATA[A&amp;B&#x263A;]]></str_ok></config></a>",
     u"str_ok", u"A&amp;B&#x263A;"},
    {"spaces around a text are kept", u"<a><config><str_ok>  OK  </str_ok></config></a>", u"str_ok", u"  OK  "},
    {"a key holding elements gives the empty text and stops the search",
     u"<a><config><str_ok>x<b/></str_ok><config><str_ok>deep</str_ok></config></config></a>", u"str_ok", u""},
    {"a config child that is a key's own child is not on the chain",
     u"<a><config><str_apply><config><str_ok>no</str_ok></config></str_apply></config></a>", u"str_ok", u""},
    {"attributes, comments and declarations around are ignored",
     u"<?xml version='1.0'?><!DOCTYPE a><a lang='en'><!-- c --><config id='1'><str_ok a='b'>OK</str_ok>"
     u"</config></a>",
     u"str_ok", u"OK"},
    {"an ill-formed file gives what its tree holds", u"<a><config><str_ok>OK</str_ok><str_apply>Apply", u"str_ok",
     u"OK"},
};

class LanguageLookup : public ::testing::TestWithParam<LookupCase> {};

// The key-by-key lookup and the table built in one pass must give the same text; the table is
// asked by the UTF-8 form of the key.
TEST_P(LanguageLookup, FindsTheTextOfAKey) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(Lookup(c.xml, c.key), c.text);
  // The loader's single walk gives the same text as asking key by key.
  MarkupDocument doc;
  doc.SetText(c.xml);
  doc.Parse();
  EXPECT_EQ(tarn::LanguageTableFromDocument(doc).Text(tarn::ToUtf8(c.key)), c.text);
}

// Cases are named by index because gtest names may hold only letters, digits and underscores,
// which the descriptions do not.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageLookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A file that cannot be opened yields an empty string, which callers must check for.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(TARN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LanguageFile : public ::testing::Test {
 protected:
  // Each test gets its own folder, named by process id and test name, so tests and parallel runs
  // never share files. C/Tarn inside it is made to match the drive and folder of kPath.
  static std::filesystem::path FreshRoot() {
    auto root = std::filesystem::temp_directory_path() /
                ("tarn-language-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "C" / "Tarn");
    return root;
  }
  // Removes the folder and everything the test wrote into it.
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const tarn::Bytes& bytes) {
    tarn::FileError error{};
    // An ASSERT here returns only from this helper, so the test itself goes on after a failed
    // write.
    ASSERT_TRUE(files.CreateTruncated(kPath, error)->Write(bytes));
  }
  // Loads the file and fails the test when that takes unreasonably long (a hang, not a speed goal).
  LanguageTable Load(MarkupDocument& doc) {
    const auto start = std::chrono::steady_clock::now();
    LanguageTable table = tarn::LoadLanguageTable(kPath, files, codePages, doc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    return table;
  }

  static constexpr const char16_t* kPath = u"C:\\Tarn\\language.xml";
  // root is declared before files, so it is already set when files is built from it.
  std::filesystem::path root = FreshRoot();
  tarn::FolderFiles files{root};
  tarn::IconvCodePages codePages;
};

// The root element says what the language is and which font its script needs; the texts do not depend on it.
TEST(LanguageAbout, TheRootElementsAttributesAreRead) {
  struct Case {
    const char* root;
    const char16_t* name;
    const char16_t* font;
    const char16_t* fallback;
  };
  // Values may use either quote and spaces around '=', and references in them are decoded. Only
  // whole attribute names count, so xfont and fontx are ignored. An unquoted value or an
  // unterminated quote leaves all three fields empty.
  const Case cases[] = {
      {"<language name=\"Deutsch\" tag=\"de\" font=\"MS Shell Dlg\" fallbackFont=\"Tahoma\">", u"Deutsch",
       u"MS Shell Dlg", u"Tahoma"},
      {"<language\n  font='Yu Gothic UI'  name = '\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E' >", u"\u65E5\u672C\u8A9E",
       u"Yu Gothic UI", u""},
      {"<language name=\"Fran&#231;ais\" xfont=\"Wrong\" fontx=\"Wrong\">", u"Fran\u00E7ais", u"", u""},
      {"<language name=unquoted font=\"Arial\">", u"", u"", u""},
      {"<language font=\"Arial>", u"", u"", u""},
      {"<language>", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    MarkupDocument doc;
    tarn::IconvCodePages codePages;
    // Every root tag is closed by the same body holding one text.
    const std::string xml = std::string(c.root) + "<config><str_ok>OK</str_ok></config></language>";
    // The bytes go through the code page reader, so the UTF-8 name in the second case arrives as
    // its three characters.
    ASSERT_TRUE(doc.ReadTextBytes(tarn::ByteView(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()),
                                  codePages));
    doc.Parse();
    const LanguageTable table = tarn::LanguageTableFromDocument(doc);
    EXPECT_EQ(table.Language().name, c.name);
    EXPECT_EQ(table.Language().font, c.font);
    EXPECT_EQ(table.Language().fallbackFont, c.fallback);
    // The text is checked only where the root tag has a double quote and is not the unterminated
    // one, which here means the first, third and fourth cases.
    if (std::string(c.root).find('"') != std::string::npos && std::string(c.root).find("Arial>") == std::string::npos) {
      EXPECT_EQ(table.Text("str_ok"), u"OK");
    }
  }
}

TEST_F(LanguageFile, EnglishFileHasEveryTextAndSafeFormats) {
  // The shipped English file is the input, so dropping a key from it or adding a directive fails
  // here.
  const std::string xml = ReadSource("lang/language.xml");
  ASSERT_FALSE(xml.empty());
  Write(tarn::Bytes(xml.begin(), xml.end()));
  MarkupDocument doc;
  const LanguageTable table = Load(doc);
  // Load has filled doc; parsing again reports whether the shipped file is well-formed, and shows
  // the diagnostic when it is not.
  EXPECT_TRUE(doc.Parse()) << tarn::ToUtf8(doc.Diagnostic());
  // The program's own English for a file without the later keys is the file's.
  for (const auto failure : {tarn::WriteFailure::MouseAbsent, tarn::WriteFailure::DriverUnavailable,
                             tarn::WriteFailure::Refused, tarn::WriteFailure::Busy})
    EXPECT_EQ(tarn::WriteFailureText(LanguageTable{}, failure), tarn::WriteFailureText(table, failure));
  for (std::size_t i = 0; i < tarn::kLanguageKeyCount; ++i) {
    const std::string text = tarn::ToUtf8(table.Text(i));
    const std::string key(tarn::kLanguageKeys[i]);
    EXPECT_FALSE(text.empty()) << key;
    // No text may hold angle brackets, carriage returns, line feeds or tabs.
    EXPECT_EQ(text.find_first_of("<>\r\n\t"), std::string::npos) << key;
    // Three messages take a path, the version line the program's version.
    const bool takesText = key == "str_msg2" || key == "str_msg3" || key == "str_msg5" || key == "str_soft_version";
    // The four text-taking keys must have exactly one %s and no other '%'. str_led_range must have
    // exactly two %d. Every other key may have no '%' at all.
    const auto first = text.find('%');
    if (takesText) {
      EXPECT_EQ(text.substr(first, 2), "%s") << key;
      EXPECT_EQ(text.find('%', first + 1), std::string::npos) << key;
    } else if (key == "str_led_range") {  // the lowest and the highest number
      const auto second = text.find('%', first + 1);
      EXPECT_EQ(text.substr(first, 2), "%d") << key;
      EXPECT_EQ(text.substr(second, 2), "%d") << key;
      EXPECT_EQ(text.find('%', second + 1), std::string::npos) << key;
    } else {
      EXPECT_EQ(first, std::string::npos) << key;
    }
  }
  // Two exact texts: one message must mention the missing connection, and one name must come out
  // with a single ampersand.
  EXPECT_NE(tarn::ToUtf8(table.Text("str_msg6")).find("not connected"), std::string::npos);
  EXPECT_EQ(tarn::ToUtf8(table.Text("str_base_fun")), "Office & system");
}

TEST_F(LanguageFile, EnglishFileReadsTheSameInEveryEncoding) {
  const std::string utf8 = ReadSource("lang/language.xml");
  const std::u16string xml = tarn::FromUtf8(utf8);
  Write(tarn::Bytes(utf8.begin(), utf8.end()));
  // The UTF-8 load is the reference that every other encoding must reproduce.
  const LanguageTable expected = tarn::LoadLanguageTable(kPath, files, codePages);
  // This text holds a character beyond ASCII, so a wrong decoding would show up here.
  ASSERT_EQ(tarn::ToUtf8(expected.Text("str_more")), "More\xE2\x80\xA6");
  tarn_test::ExpectSameTextsInEveryEncoding(files, codePages, kPath, xml, expected);
  // Without its declaration the file still reads as UTF-8: it starts with '<'.
  const std::u16string bare = xml.substr(xml.find(u"?>") + 2);
  ASSERT_EQ(bare.front(), u'\n');
  // The declaration is put back directly before that line break, and the texts must still match in
  // every encoding.
  tarn_test::ExpectSameTextsInEveryEncoding(files, codePages, kPath, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bare,
                                            expected);
  // Dropping the line break makes the file start with '<'; without a declaration it must still
  // load as UTF-8 with the same text.
  Write(tarn_test::Utf8Bytes(bare.substr(1)));
  EXPECT_EQ(tarn::LoadLanguageTable(kPath, files, codePages).Text("str_more"), expected.Text("str_more"));
}

TEST_F(LanguageFile, MissingFileLeavesEveryTextEmpty) {
  // Nothing was written, so the load meets a missing file.
  MarkupDocument doc;
  const LanguageTable table = Load(doc);
  for (std::size_t i = 0; i < tarn::kLanguageKeyCount; ++i) EXPECT_TRUE(table.Text(i).empty());
  // The diagnostic carries the system's own message for the missing file.
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), "The system cannot find the file specified.");
}

TEST_F(LanguageFile, FormatDirectivesStayPlainText) {
  // Directives such as %n and a huge width come back untouched: loading stores text and never
  // formats it.
  Write(tarn_test::Utf8Bytes(u"<l><config><str_msg2>%n%n%s%x%ls%99999999d</str_msg2></config></l>"));
  MarkupDocument doc;
  EXPECT_EQ(Load(doc).Text("str_msg2"), u"%n%n%s%x%ls%99999999d");
}

TEST_F(LanguageFile, HostileFilesLoadWithoutCrashOrHang) {
  struct Hostile {
    const char* what;
    std::string bytes;
    const char* str_ok;  // the text expected for str_ok
  };
  // A fixed seed gives the same megabyte of noise on every run.
  std::mt19937 random(4);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = char(random());
  std::string nested = "<l>";
  // 200000 config levels are never closed, yet the text is still found along the nested chain.
  for (int i = 0; i < 200000; ++i) nested += "<config>";
  nested += "<str_ok>deep</str_ok>";
  std::string wide = "<l><config>";
  // 300000 siblings stand before the key, which must still be reached.
  for (int i = 0; i < 300000; ++i) wide += "<str_x>" + std::to_string(i) + "</str_x>";
  wide += "<str_ok>last</str_ok></config></l>";
  // The comment never ends, so str_ok stays open and, like any unended element, gives no text.
  std::string unterminated = "<l><config><str_ok>open<!-- <str_apply>";
  unterminated += std::string(1 << 20, 'x');
  std::string manyAttributes = "<l><config><str_ok";
  // Each attribute value is a quoted '>', which must not end the start tag.
  for (int i = 0; i < 100000; ++i) manyAttributes += " a" + std::to_string(i) + "='>'";
  manyAttributes += ">attr</str_ok></config></l>";
  // 5000 spaces stand between the end tag's name and its '>'.
  std::string longEndTag = "<l><config><str_ok>t</str_ok" + std::string(5000, ' ') + "></config></l>";
  const Hostile cases[] = {
      {"binary noise", noise, ""},
      {"binary noise after a good start", "<l><config><str_ok>OK</str_ok>" + noise, "OK"},
      {"deeply nested", nested, "deep"},
      {"very many siblings", wide, "last"},
      {"unterminated comment", unterminated, ""},
      {"long start tag", manyAttributes, "attr"},
      {"long end tag", longEndTag, "t"},
      {"only a mark and zeros", std::string("\xFF\xFE", 2) + std::string(1 << 20, '\0'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(tarn::Bytes(c.bytes.begin(), c.bytes.end()));
    MarkupDocument doc;
    const LanguageTable table = Load(doc);
    // Each file must load within the limit that Load enforces and give the expected text; the pure
    // noise cases give none.
    EXPECT_EQ(tarn::ToUtf8(table.Text("str_ok")), c.str_ok);
  }
}

}  // namespace
