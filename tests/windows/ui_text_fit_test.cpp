// Every language text the windows draw fits its box at every display scale, measured with the program's own
// fonts: each shipped language, and a stretched test language (every text 40 % longer, with accented
// letters). A text too wide is drawn smaller by the one rule (FittingFont); the check fails where even the
// smallest size the rule allows would leave it cut.

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/app/version_text.h"
#include "core/i18n/language_choice.h"
#include "core/i18n/language_loader.h"
#include "core/layout/scale.h"
#include "core/layout/texts.h"
#include "ui_test_support.h"
#include "win/framework/font_set.h"
#include "win/platform/win_code_pages.h"
#include "win/platform/win_files.h"
#include "win/platform/win_text.h"
#include "win/shell/language_fonts.h"

namespace tarn::win {
namespace {

namespace L = layout;

// A box a window draws a language text in, with the room a button's caption leaves at its sides.
struct Box {
  const char* window;
  L::TextBox text;
  bool caption;
};

std::vector<Box> EveryBox() {
  std::vector<Box> boxes;
  auto add = [&boxes](const char* window, std::span<const L::TextBox> texts, bool caption) {
    for (const L::TextBox& text : texts) boxes.push_back(Box{window, text, caption});
  };
  add("main window", L::main_window::kTexts, false);
  add("main window", L::main_window::kCaptions, true);
  add("performance page", L::performance_page::kTexts, false);
  add("lighting page", L::lighting_page::kTexts, false);
  add("macro page", L::macro_page::kTexts, false);
  add("macro page", L::macro_page::kCaptions, true);
  add("message box", L::info_box::kTexts, false);
  add("message box", L::info_box::kCaptions, true);
  add("combination dialog", L::combo_dialog::kTexts, false);
  add("combination dialog", L::combo_dialog::kCaptions, true);
  add("macro picker", L::macro_picker::kTexts, false);
  add("macro picker", L::macro_picker::kCaptions, true);
  return boxes;
}

// 40 % longer, with accents on its vowels and accented letters at its end: how long a translation may come.
std::u16string Stretched(std::u16string_view text) {
  const std::u16string from = u"aeiouAEIOU", to = u"\u00E1\u00E9\u00ED\u00F6\u00FC\u00C5\u00C9\u00CE\u00D6\u00DC";
  const std::u16string extra = u"\u00C0\u00E9\u00EE\u00F5\u00FC\u00E7\u00C9\u00E0";
  std::u16string stretched;
  for (char16_t c : text) {
    const auto at = from.find(c);
    stretched += at == std::u16string::npos ? c : to[at];
  }
  const std::size_t more = (text.size() * 4 + 9) / 10;
  for (std::size_t i = 0; i < more; ++i) stretched += extra[i % extra.size()];
  return stretched;
}

struct Language {
  std::string name;
  LanguageTable table;
};

std::vector<Language> Languages() {
  Win32Files files;
  Win32CodePages codePages;
  std::vector<Language> languages;
  for (std::u16string_view tag : kShippedLanguageTags) {
    const std::u16string path = FromWide(StageFolder()) + u"languages\\" + std::u16string(tag) + u".xml";
    std::string name;
    for (char16_t c : tag) name += char(c);
    languages.push_back({name, LoadLanguageTable(path, files, codePages)});
  }
  std::map<std::string, std::u16string> stretched;
  for (const Box& box : EveryBox()) stretched[box.text.key] = Stretched(languages.front().table.Text(box.text.key));
  languages.push_back({"stretched", LanguageTable::FromMap(stretched)});
  return languages;
}

TEST(TextFit, EveryTextOfEveryLanguageFitsItsBoxAtEveryScale) {
  ClientDc screen(nullptr);
  MemoryDc dc(screen.Get());
  const std::vector<Box> boxes = EveryBox();
  int shrunk = 0, measured = 0;
  for (const Language& language : Languages()) {
    ASSERT_FALSE(language.table.Text("str_ok").empty()) << language.name;
    const FontSet fonts(FontFaceFor(language.table));
    for (int percent : L::kPictureScales) {
      const L::Scale scale{percent};
      HFONT font = fonts.Get(TextKind::Label, scale.Dpi());
      for (const Box& box : boxes) {
        std::u16string text = language.table.Text(box.text.key);
        if (std::string_view(box.text.key) == "str_soft_version") text = VersionText(text, u"10.10.10");
        const std::wstring wide = ToWide(text);
        const int width = scale(box.text.rect).Width() -
                          (box.caption ? scale(L::kCaptionInsetLeft) + scale(L::kCaptionInsetRight) : 0);
        Font holder;
        HFONT drawn = FittingFont(dc.Get(), font, wide, width, holder);
        ++measured;
        shrunk += drawn != font;
        if (drawn != font && language.name != "stretched")
          std::printf("smaller: %s at %d %%: %s\n", language.name.c_str(), percent, box.text.key);
        EXPECT_LE(TextWidth(dc.Get(), drawn, wide), width)
            << language.name << " at " << percent << " %: " << box.text.key << " in the " << box.window
            << " needs " << TextWidth(dc.Get(), font, wide) << " pixels of " << width;
      }
    }
  }
  // How often the rule acts, for the log: a wording to shorten shows up here first.
  std::printf("%d of %d texts drawn smaller to fit\n", shrunk, measured);
}

TEST(TextFit, TheRuleShrinksOnlyWhatIsTooWideAndNoFurtherThanItsFloor) {
  ClientDc screen(nullptr);
  MemoryDc dc(screen.Get());
  const FontSet fonts;
  HFONT font = fonts.Get(TextKind::Label);
  const std::wstring text = L"Enhance pointer precision";
  const int natural = TextWidth(dc.Get(), font, text);
  struct Case { const char* what; int width; bool same, fits; };
  const Case cases[] = {
      {"room to spare", natural + 10, true, true},
      {"exactly its width", natural, true, true},
      {"a little too narrow: a smaller size", natural * 9 / 10, false, true},
      {"far too narrow: the floor, still too wide", natural / 3, false, false},
  };
  for (const Case& c : cases) {
    Font holder;
    HFONT drawn = FittingFont(dc.Get(), font, text, c.width, holder);
    EXPECT_EQ(drawn == font, c.same) << c.what;
    EXPECT_EQ(TextWidth(dc.Get(), drawn, text) <= c.width, c.fits) << c.what;
    LOGFONTW look{};
    GetObjectW(drawn, sizeof(look), &look);
    EXPECT_GE(std::abs(look.lfHeight), MetricsOf(TextKind::Label).height * kSmallestFitPercent / 100) << c.what;
  }
}

}  // namespace
}  // namespace tarn::win
