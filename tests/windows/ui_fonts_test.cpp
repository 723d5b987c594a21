// The program's fonts: every shipped language draws every text with a glyph for each letter, through the
// same face choice and font the program makes; the choice falls back to an installed family that has them.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/i18n/language_choice.h"
#include "core/i18n/language_loader.h"
#include "ui_test_support.h"
#include "win/framework/font_set.h"
#include "win/platform/win_code_pages.h"
#include "win/platform/win_files.h"
#include "win/platform/win_text.h"
#include "win/shell/language_fonts.h"

namespace tarn::win {
namespace {

// Keeps ASCII characters and turns every other one into '?', so failure messages stay readable
// whatever the language.
std::string Narrow(std::wstring_view text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? char(c) : '?';
  return narrow;
}

std::string Codes(std::wstring_view text) {
  std::string codes;
  char code[12];
  for (wchar_t c : text) {
    wsprintfA(code, "U+%04X ", unsigned(c));
    codes += code;
  }
  return codes;
}

TEST(LanguageFonts, EveryShippedLanguageDrawsEveryTextWithoutAMissingLetter) {
  Win32Files files;
  Win32CodePages codePages;
  for (std::u16string_view tag : kShippedLanguageTags) {
    // Each language file is read from the staged languages folder, named by its tag with ".xml".
    const std::u16string path = FromWide(StageFolder()) + u"languages\\" + std::u16string(tag) + u".xml";
    const LanguageTable language = LoadLanguageTable(path, files, codePages);
    const std::string name = Narrow(ToWide(tag));
    // A non-empty "str_ok" shows the file really loaded; an empty table would have no texts and
    // pass the glyph check with nothing in it.
    ASSERT_FALSE(language.Text("str_ok").empty()) << name;
    // The font set is built from the face the program chooses for that language, so the check
    // covers the same choice the program makes.
    const FontSet fonts(FontFaceFor(language));
    for (TextKind kind : {TextKind::Label, TextKind::Large, TextKind::Menu, TextKind::List, TextKind::Edit,
                          TextKind::Small, TextKind::Field}) {
      // Every text of the language is checked against each of the seven text kinds, since each
      // kind is a font of its own.
      const std::wstring missing = MissingGlyphs(fonts.Get(kind), AllTexts(language));
      EXPECT_TRUE(missing.empty()) << name << " in " << Narrow(fonts.Face()) << " lacks " << Codes(missing);
    }
  }
}

TEST(LanguageFonts, TheChoiceTakesTheFirstFaceThatHasEveryLetterAndElseTheFewestMissing) {
  const std::wstring latin = L"Pr\u00E9f\u00E9rences \u0141\u00F3d\u017A \u0130stanbul \u041F\u0440\u043E\u0444\u0438\u043B\u044C";
  const std::wstring japanese = L"\u30D7\u30ED\u30D5\u30A1\u30A4\u30EB\u8A2D\u5B9A";
  // A noncharacter: no font has it, so no face is better than another for it.
  const std::wstring noFont = L"\uFDD0";
  const struct {
    const char* name;
    std::vector<std::wstring> preferred;
    std::wstring texts;
    // The default face lacks the Japanese script, so a case marked false only needs some other
    // face.
    bool defaultFace;  // else: any face other than the default, which lacks the script
  } cases[] = {
      {"Latin and Cyrillic in the default face", {kDefaultFontFace}, latin, true},
      {"no face named", {L"", L""}, latin, true},
      {"a missing face's stand-in has the letters", {L"No Such Face 1234", kDefaultFontFace}, latin, false},
      {"Japanese found in an installed family", {kDefaultFontFace}, japanese, false},
      {"a letter no font has keeps the first", {kDefaultFontFace, L"No Such Face 1234"}, latin + noFont, true},
  };
  for (const auto& c : cases) {
    // Each case checks the chosen face and then that a Label font of it misses no letter of the
    // texts, apart from the noncharacter, which stays missing whatever face is chosen.
    const std::wstring face = ChooseFontFace(c.preferred, c.texts);
    if (c.defaultFace) {
      EXPECT_EQ(face, kDefaultFontFace) << c.name;
    } else {
      EXPECT_NE(face, kDefaultFontFace) << c.name;
    }
    const FontSet fonts(face);
    std::wstring expectedMissing = c.texts.find(noFont) != std::wstring::npos ? noFont : L"";
    EXPECT_EQ(Codes(MissingGlyphs(fonts.Get(TextKind::Label), c.texts)), Codes(expectedMissing))
        << c.name << " in " << Narrow(face);
  }
}

TEST(LanguageFonts, MissingLettersAreToldOnceEachAndLineBreaksAreNoLetters) {
  const FontSet fonts;
  // Carriage return, line feed, tab and space are not counted as letters, so "a\r\n\tb c" reports
  // nothing.
  EXPECT_EQ(Codes(MissingGlyphs(fonts.Get(TextKind::Label), L"a\r\n\tb c")), "");
  // Missing letters are listed in the order first seen, each once: U+FDD0 occurs twice and is told
  // once.
  EXPECT_EQ(Codes(MissingGlyphs(fonts.Get(TextKind::Label), L"\uFDD0x\uFDD1\uFDD0")), "U+FDD0 U+FDD1 ");
}

// Fonts are kept per kind and per DPI, the same handle is returned while kept, and Release empties
// the set.
TEST(LanguageFonts, OneFontPerKindAndScaleSharedUntilReleased) {
  FontSet fonts;
  HFONT label = fonts.Get(TextKind::Label);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(fonts.Get(TextKind::Label), label);
  EXPECT_NE(fonts.Get(TextKind::Menu), label);
  const struct {
    int dpi;
    LONG height;
  } scales[] = {{96, 14}, {120, 18}, {144, 21}, {192, 28}};
  // The height is 14 at 96 DPI, scaled by dpi / 96 and rounded: 14 × 120 / 96 = 17.5 gives 18, 144
  // gives 21, 192 gives 28.
  for (const auto& s : scales) {
    LOGFONTW font{};
    ASSERT_TRUE(GetObjectW(fonts.Get(TextKind::Label, s.dpi), sizeof(font), &font)) << s.dpi;
    EXPECT_EQ(font.lfHeight, s.height) << s.dpi;
    EXPECT_EQ(font.lfWeight, 300) << s.dpi;
    EXPECT_STREQ(font.lfFaceName, kDefaultFontFace) << s.dpi;
  }
  // Label and Menu at 96 DPI, with the 96 DPI row of the loop reusing the Label font, plus Label
  // at 120, 144 and 192: 2 + 3 = 5.
  EXPECT_EQ(fonts.Count(), 2u + 3u);  // 96 DPI's two kinds, and three more scales of one
  fonts.Release();
  EXPECT_EQ(fonts.Count(), 0u);
  // After a release the next Get creates a font again.
  EXPECT_NE(fonts.Get(TextKind::Label), nullptr);
}

}  // namespace
}  // namespace tarn::win
