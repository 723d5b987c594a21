// Reading a file of unknown encoding into the document text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/i18n/encoding_names.h"
#include "core/i18n/markup_document.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "core/util/text.h"

namespace {

using tarn::Bytes;
using tarn::MarkupDocument;

// Builds a byte vector from a string view. Cases whose bytes hold zeros pass a std::string with an
// explicit length, because a string view made straight from a literal stops at the first zero
// byte.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// One decoding case: the file's bytes, the text it must decode to, the flags it must add to
// kOpenForReading, and the exact diagnostic text the read must leave.
struct ReadCase {
  const char* what;
  Bytes bytes;
  // Expected text after decoding: any mark is gone, and zero units or bytes are removed as each
  // case notes.
  const char16_t* text;
  // Zero for files without a leading mark. Otherwise it is the flag of the mark's kind.
  std::uint32_t fileFlags;
  // Expected diagnostic, taken word for word: encoding name, byte length after the mark, how many
  // zero units were removed, whether UTF-8 detection ran, and the wide-character count.
  const char* notes;
};

// Worked lengths. The UTF-8 case has 12 bytes, and the 3-byte mark leaves 9, which give 8
// characters because the accented letter takes two bytes. The UTF-32LE case has 20 bytes, and its
// 2-byte mark leaves 9 units; 5 of these are zero, so 4 remain. The odd-byte case has 9 bytes
// after its mark, which give 4 units, and the last byte is dropped.
const ReadCase kReadCases[] = {
    {"UTF-8 with mark", B("\xEF\xBB\xBF<a>\xC3\xA9</a>"), u"<a>\u00E9</a>", MarkupDocument::kUtf8BomFile,
     "UTF-8 length 9 to 8 wide chars"},
    {"UTF-16LE with mark", B(std::string("\xFF\xFE<\0a\0/\0>\0\xAC\x20", 12)), u"<a/>\u20AC",
     MarkupDocument::kUtf16LeFile, "UTF-16LE length 5"},
    {"UTF-16BE with mark", B(std::string("\xFE\xFF\0<\0a\0/\0>\x20\xAC", 12)), u"<a/>\u20AC",
     MarkupDocument::kUtf16BeFile, "UTF-16BE length 5 endian swap"},
    {"UTF-32LE with mark reads as UTF-16LE without its zero halves",
     B(std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 20)), u"<a/>", MarkupDocument::kUtf16LeFile,
     "UTF-16LE length 9 (5 nulls removed)"},
    {"odd last byte of a 16-bit file is dropped", B(std::string("\xFF\xFE<\0a\0/\0>\0x", 11)), u"<a/>",
     MarkupDocument::kUtf16LeFile, "UTF-16LE length 4"},
    {"declared windows-1252", B("<?xml version='1.0' encoding='windows-1252'?><a>\x80\xE9</a>"),
     u"<?xml version='1.0' encoding='windows-1252'?><a>\u20AC\u00E9</a>", 0,
     "windows-1252 length 54 to 54 wide chars"},
    {"declaration names compared without letter case",
     B("<?XML Version=\"1.0\" ENCODING = \"ISO-8859-5\" ?><a>\xB0</a>"),
     u"<?XML Version=\"1.0\" ENCODING = \"ISO-8859-5\" ?><a>\u0410</a>", 0,
     "ISO-8859-5 length 54 to 54 wide chars"},
    {"declaration without encoding: UTF-8 from the leading '<'", B("<?xml version='1.0'?><a>\xC3\xA9</a>"),
     u"<?xml version='1.0'?><a>\u00E9</a>", 0, "UTF-8 length 30 to 29 wide chars"},
    {"HTML meta tag names the charset",
     B("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"></head>\xE1</html>"),
     u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"></head>\u0410</html>",
     0, "koi8-r length 95 to 95 wide chars"},
    {"meta after the end of head is not seen",
     B("<html><head></head><meta http-equiv='content-type' content='text/html; charset=koi8-r'>\xC3\xA9</html>"),
     u"<html><head></head><meta http-equiv='content-type' content='text/html; charset=koi8-r'>\u00E9</html>", 0,
     "UTF-8 length 96 to 95 wide chars"},
    {"leading '<' gives UTF-8 even for bytes that are not", B("<a>\xE9</a>"), u"<a>\uFFFD</a>", 0,
     "UTF-8 length 8 to 8 wide chars"},
    {"leading text that passes the UTF-8 test", B("caf\xC3\xA9 <a/>"), u"caf\u00E9 <a/>", 0,
     "UTF-8 length 10 (used UTF-8 detection) to 9 wide chars"},
    {"leading text that fails the UTF-8 test is ANSI", B("caf\xE9 <a/>"), u"caf\u00E9 <a/>", 0,
     "ANSI length 9 (used UTF-8 detection) to 9 wide chars"},
    {"a lead byte whose sequence runs past the end fails the test", B("ok \xC3"), u"ok \u00C3", 0,
     "ANSI length 4 (used UTF-8 detection) to 4 wide chars"},
    {"the test looks only at lead-byte bits 5 to 3 and the top bit of the rest", B("x\x80\xFF"),
     u"x\uFFFD\uFFFD", 0, "UTF-8 length 3 (used UTF-8 detection) to 3 wide chars"},
    {"zero bytes of an 8-bit file are removed", B(std::string("<a>\0b\0</a>", 10)), u"<a>b</a>", 0,
     "UTF-8 length 10 (2 nulls removed) to 8 wide chars"},
    {"unknown declared name converts as ANSI", B("<?xml encoding='x-klingon'?><a>\xE9</a>"),
     u"<?xml encoding='x-klingon'?><a>\u00E9</a>", 0, "x-klingon length 36 to 36 wide chars"},
    {"an 8-bit file declared UTF-32 is read as 4-byte units", B("<?xml encoding='UTF-32'?>   "),
     u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 0, "UTF-32 length 28 to 7 wide chars"},
    {"empty file", Bytes{}, u"", 0, "ANSI 0 length"},
    {"file holding only a mark", B("\xFF\xFE"), u"", MarkupDocument::kUtf16LeFile, "UTF-16LE 0 length"},
};

// Parameterised over kReadCases; each instance gets one ReadCase through GetParam.
class MarkupRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MarkupRead, DecodesBytesAndNotesHow) {
  const ReadCase& c = GetParam();
  // A fresh converter and document per case, so no state carries over from an earlier case.
  tarn::IconvCodePages codePages;
  MarkupDocument doc;
  // Prints the diagnostic when the read fails, since that is where the reason is written.
  ASSERT_TRUE(doc.ReadTextBytes(c.bytes, codePages)) << tarn::ToUtf8(doc.Diagnostic());
  EXPECT_EQ(doc.Text(), c.text);
  // Reading always sets kOpenForReading. A file with a mark also gets that mark's flag.
  EXPECT_EQ(doc.Flags(), MarkupDocument::kOpenForReading | c.fileFlags);
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), c.notes);
}

// Tests are named "case" plus the index, because the descriptions contain spaces and punctuation
// that gtest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, MarkupRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MarkupReadDeclaration, OnlyTheFirstKilobyteIsSearched) {
  tarn::IconvCodePages codePages;
  MarkupDocument doc;
  // The comment opener and the padding come to 1104 bytes, so the declaration starts after the
  // first kilobyte and is not looked at.
  const std::string pad(1100, ' ');
  ASSERT_TRUE(doc.ReadTextBytes(B("<!--" + pad + "--><?xml encoding='koi8-r'?><a>\xC3\xA9</a>"), codePages));
  EXPECT_TRUE(doc.Text().ends_with(u"<a>\u00E9</a>"));  // UTF-8 from the leading '<', not KOI8-R
  // The declaration is honoured only when it starts the file. Here it starts at byte 8, so the
  // leading '<' selects UTF-8, and the lone byte that would be a letter under KOI8-R decodes to
  // U+FFFD.
  ASSERT_TRUE(doc.ReadTextBytes(B("<!--x--><?xml encoding='koi8-r'?><a>\xE1</a>"), codePages));
  EXPECT_TRUE(doc.Text().ends_with(u"<a>\uFFFD</a>"));  // the declaration counts only at offset 0
  // The meta search stops at the first tag when that tag is not html. The root element here hides
  // the meta, so the diagnostic names UTF-8.
  ASSERT_TRUE(doc.ReadTextBytes(B("<root><html><meta http-equiv='Content-Type' content='charset=koi8-r'>"), codePages));
  EXPECT_NE(doc.Diagnostic().find(u"UTF-8"), std::u16string::npos);  // a first tag other than html ends the search
}

TEST(MarkupReadFailure, UnavailableCodePageKeepsTheText) {
  tarn::IconvCodePages codePages;
  MarkupDocument doc;
  doc.SetText(u"<old/>");
  // The declared name looks up code page 1200, which the converter refuses. The read then fails
  // without touching the text set above.
  EXPECT_FALSE(doc.ReadTextBytes(B("<?xml encoding='unicode'?><a/>"), codePages));  // 1200 is not 8-bit
  EXPECT_EQ(doc.Text(), u"<old/>");
  EXPECT_NE(doc.Diagnostic().find(u"code page 1200 is not available"), std::u16string::npos);
}

// Parse appends its message after the notes left by the read. A second Parse replaces only its own
// part, so the notes appear once.
TEST(MarkupReadFailure, ReadingNotesPrecedeTheParseMessage) {
  tarn::IconvCodePages codePages;
  MarkupDocument doc;
  ASSERT_TRUE(doc.ReadTextBytes(B("<a>"), codePages));
  doc.Parse();
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), "UTF-8 length 3 to 3 wide chars Element 'a' at offset 0 not ended");
  doc.Parse();  // parsing again does not repeat the notes
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), "UTF-8 length 3 to 3 wide chars Element 'a' at offset 0 not ended");
}

// Each test gets a temporary root holding a C/App folder; paths such as C:\App\x.xml are resolved
// below it.
class MarkupReadFile : public ::testing::Test {
 protected:
  static std::filesystem::path FreshRoot() {
    // The process id keeps parallel test processes from sharing one root.
    auto root = std::filesystem::temp_directory_path() / ("tarn-markup-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "C" / "App");
    return root;
  }
  // Removes the whole tree, including any files and folders a test created.
  void TearDown() override { std::filesystem::remove_all(root); }
  // root is declared before files, and members are initialised in declaration order, so files is
  // built from the filled-in path.
  std::filesystem::path root = FreshRoot();
  tarn::FolderFiles files{root};
  tarn::IconvCodePages codePages;
};

// The file is 3 + 100000 × 8 + 4 = 800007 bytes. That is large enough that the port must be read
// in more than one piece. The text is all ASCII, so its length equals the byte count, and parsing
// finds 100001 elements: the root plus every b.
TEST_F(MarkupReadFile, ReadsThroughThePortInPieces) {
  std::string big = "<a>";
  for (int i = 0; i < 100000; ++i) big += "<b>x</b>";
  big += "</a>";
  tarn::FileError error{};
  ASSERT_TRUE(files.CreateTruncated(u"C:\\App\\big.xml", error)->Write(B(big)));
  MarkupDocument doc;
  ASSERT_TRUE(doc.ReadTextFile(files, u"C:\\App\\big.xml", codePages));
  EXPECT_EQ(doc.Text().size(), big.size());
  EXPECT_TRUE(doc.Parse());
  EXPECT_EQ(doc.ElementCount(), 100001u);
}

TEST_F(MarkupReadFile, FailuresGiveTheSystemMessageAndKeepTheText) {
  // A folder named like a file, so the third path exists but cannot be opened as a file.
  std::filesystem::create_directories(root / "C" / "App" / "folder.xml");
  const struct {
    const char16_t* path;
    const char* message;
  } cases[] = {{u"C:\\App\\missing.xml", "The system cannot find the file specified."},
               {u"C:\\Nowhere\\language.xml", "The system cannot find the path specified."},
               {u"C:\\App\\folder.xml", "Access is denied."}};
  // Each failure gives the system's own message as the whole diagnostic and leaves the earlier
  // text in place.
  for (const auto& c : cases) {
    MarkupDocument doc;
    doc.SetText(u"<kept/>");
    EXPECT_FALSE(doc.ReadTextFile(files, c.path, codePages));
    EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), c.message);
    EXPECT_EQ(doc.Text(), u"<kept/>");
  }
}

// Letter case is ignored, but the name must otherwise match exactly. A trailing space, a missing
// hyphen, a dotless i, an empty name and a 100-letter name all give nullopt.
TEST(EncodingNames, LookupIgnoresCaseAndKnowsEveryAlias) {
  const struct {
    const char16_t* name;
    std::optional<std::uint32_t> codePage;
  } cases[] = {{u"UTF-8", 65001},        {u"Windows-1252", 1252},  {u"x-ansi", 1252},     {u"latin1", 28591},
               {u"SHIFT_JIS", 932},      {u"cp500", 775},          {u"x-iscii-ma", 57009}, {u"x-iscii-pa", 57011},
               {u"_iso-2022-jp$sio", 50222}, {u"iso_8859-1:1987", 28591}, {u"euc-kr", 949},
               {u"utf-16", 1200},        {u"utf8", std::nullopt},  {u"", std::nullopt},
               {u"windows-1252 ", std::nullopt}, {u"latin\u0131", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(tarn::CodePageOfEncodingName(c.name), c.codePage) << tarn::ToUtf8(c.name);
  EXPECT_EQ(tarn::CodePageOfEncodingName(std::u16string(100, u'a')), std::nullopt);
}

TEST(IconvCodePages, ConvertsReplacesAndRefuses) {
  // A converter whose ANSI code page is 1251, so kAnsiCodePage converts through 1251.
  tarn::IconvCodePages ansi1251(1251);
  std::u16string text;
  ASSERT_TRUE(ansi1251.ToUtf16(tarn::kAnsiCodePage, B("\xC0"), text));
  EXPECT_EQ(text, u"\u0410");  // the ANSI code page is the one given
  // An invalid byte and a sequence cut off at the end each become one U+FFFD, and decoding carries
  // on after them.
  ASSERT_TRUE(ansi1251.ToUtf16(65001, B("a\xC3\xA9\xFF" "b\xE2\x82"), text));
  EXPECT_EQ(text, u"a\u00E9\uFFFDb\uFFFD");  // a bad byte and a cut-off tail both become U+FFFD
  ASSERT_TRUE(ansi1251.ToUtf16(932, B("\x82\xA0"), text));
  EXPECT_EQ(text, u"\u3042");
  // Escape sequences switch the shift state. The conversion also ends the input with a flush, so
  // the last character is written out.
  ASSERT_TRUE(ansi1251.ToUtf16(50220, B("\x1B$B$\"\x1B(B"), text));  // shift state flushed at the end
  EXPECT_EQ(text, u"\u3042");
  // Code page 1200 is refused just as an unknown number is.
  EXPECT_FALSE(ansi1251.ToUtf16(1200, B("a"), text));
  EXPECT_FALSE(ansi1251.ToUtf16(12345, B("a"), text));
  // After a refusal the output string is left empty rather than holding the earlier result.
  EXPECT_TRUE(text.empty());
}

}  // namespace
