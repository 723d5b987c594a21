// The performance and lighting pages' logic (sensitivity levels, report rate, colours, modes and number
// boxes), and the combination key's encoding.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/buttons/combo_key.h"
#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/pages/lighting_page.h"
#include "core/pages/performance_page.h"
#include "shared/us_keyboard_layout.h"

namespace {

// A language table without the range text: the notices are the English ones.
const tarn::LanguageTable kEnglish;

// Each test and each case builds its own model with the defaults loaded, so one case's clicks
// cannot carry into the next. The empty language table is enough because these tests never read a
// label.
tarn::SettingsModel Factory() {
  tarn::SettingsModel model;
  tarn::LoadDefaults(model, tarn::LanguageTable());
  return model;
}

// Performance page -------------------------------------------------------------------------------

std::size_t Box(std::uint32_t dpi) {
  // Gives the index of a sensitivity value in kSensitivityValues. std::find returns end for a
  // value that is not in the table, so such a value would give the table's size, which is one past
  // the last box.
  return std::size_t(std::find(tarn::kSensitivityValues.begin(), tarn::kSensitivityValues.end(), dpi) -
                     tarn::kSensitivityValues.begin());
}

// Clicking a box toggles that level in the three-slot array, where 0 marks an unused slot and the
// result is ascending with the zeros last. Traced: {500,1000,2000} with 1000 clicked becomes
// {500,2000,0}. {1250,0,0} with 250 clicked becomes {250,1250,0}.
TEST(PerformancePage, SensitivityBoxesKeepOneToThreeLevels) {
  struct Case {
    std::array<std::uint32_t, 3> before;
    std::uint32_t clicked;
    std::array<std::uint32_t, 3> after;
  };
  const Case cases[] = {
      {{500, 1000, 2000}, 3000, {500, 1000, 2000}},  // a fourth is refused
      {{500, 1000, 2000}, 1000, {500, 2000, 0}},
      {{1250, 0, 0}, 1250, {1250, 0, 0}},  // the last one stays
      {{1250, 0, 0}, 250, {250, 1250, 0}},
      {{2000, 500, 0}, 3000, {500, 2000, 3000}},  // rebuilt in ascending order
  };
  for (const auto& c : cases) {
    tarn::SettingsModel model = Factory();
    model.dpiLevels = c.before;
    tarn::PerformancePage page(model);
    // Showing first lets the page's selection marks come from the model, so the click toggles a
    // mark that matches the levels in `before`.
    page.ShowModelValues();
    page.ClickSensitivity(Box(c.clicked));
    EXPECT_EQ(model.dpiLevels, c.after) << c.clicked;
  }
}

// Showing the page reads unsorted levels into the marks without writing them back. The next
// command of any kind, here the precision toggle, stores them sorted: {2000,500,0} becomes
// {500,2000,0}.
TEST(PerformancePage, AnyCommandRewritesTheLevelsInOrder) {
  tarn::SettingsModel model = Factory();
  model.dpiLevels = {2000, 500, 0};
  tarn::PerformancePage page(model);
  const auto& view = page.ShowModelValues();
  EXPECT_TRUE(view.sensitivitySelected[Box(500)]);
  EXPECT_TRUE(view.sensitivitySelected[Box(2000)]);
  // Only the two nonzero levels are marked, because the 0 slot marks no box.
  EXPECT_EQ(std::count(view.sensitivitySelected.begin(), view.sensitivitySelected.end(), true), 2);
  EXPECT_EQ(model.dpiLevels, (std::array<std::uint32_t, 3>{2000, 500, 0})) << "showing changes nothing";
  // The two clicks show that ClickPrecision flips pointerPrecision, first to 1 and then back to 0.
  page.ClickPrecision();
  EXPECT_EQ(model.dpiLevels, (std::array<std::uint32_t, 3>{500, 2000, 0}));
  EXPECT_EQ(model.pointerPrecision, 1u);
  page.ClickPrecision();
  EXPECT_EQ(model.pointerPrecision, 0u);
}

// Three rate buttons stand for three stored values. A stored 4 marks the third button, Hz125
// stores 8 and marks the first, and Hz500 stores 2. Showing the page only marks a button and never
// rewrites reportRate.
TEST(PerformancePage, RateButtonsAndSlider) {
  tarn::SettingsModel model = Factory();
  model.reportRate = 4;
  tarn::PerformancePage page(model);
  EXPECT_EQ(page.ShowModelValues().rateSelected, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(model.reportRate, 4u) << "kept until a rate button is clicked";
  page.ClickRate(tarn::RateButton::Hz125);
  EXPECT_EQ(model.reportRate, 8u);
  EXPECT_EQ(page.View().rateSelected, (std::array<bool, 3>{true, false, false}));
  page.ClickRate(tarn::RateButton::Hz500);
  EXPECT_EQ(model.reportRate, 2u);

  // SliderChanged takes the slider position and an id, and returns 1 when the id is 512. It then
  // stores the position as pointerSpeed. With 0x301 as the id, the model keeps the earlier 20.
  EXPECT_EQ(page.SliderChanged(20, 512), 1);
  EXPECT_EQ(model.pointerSpeed, 20u);
  page.SliderChanged(3, 0x301);
  EXPECT_EQ(model.pointerSpeed, 20u) << "another slider's message is ignored";
}

// Lighting page ----------------------------------------------------------------------------------

TEST(LightingPage, SwatchChoosesThePresetColour) {
  tarn::SettingsModel model = Factory();
  tarn::LightingPage page(model);
  page.ShowModelValues(true);
  // A swatch command stores that swatch's colour and its index and turns the custom colour off.
  // The view then marks the preset choice and exactly one swatch, the one clicked.
  page.Command(tarn::LightingCommand::Swatch, 10);
  EXPECT_EQ(model.ledPresetColor, 0x00FA8E05u);
  EXPECT_EQ(model.ledPresetIndex, 10u);
  EXPECT_EQ(model.ledUseCustom, 0u);
  const auto& view = page.View();
  EXPECT_TRUE(view.presetChoice);
  EXPECT_FALSE(view.customChoice);
  EXPECT_EQ(std::count(view.swatches.begin(), view.swatches.end(), true), 1);
  EXPECT_TRUE(view.swatches[10]);

  // The custom colour and back: the preset choice shows the last swatch again.
  page.Command(tarn::LightingCommand::CustomChoice);
  // Choosing the custom colour clears every swatch mark, but the model keeps ledPresetIndex. Going
  // back to the preset choice can therefore mark swatch 10 again, with the same colour.
  EXPECT_EQ(std::count(page.View().swatches.begin(), page.View().swatches.end(), true), 0);
  page.Command(tarn::LightingCommand::PresetChoice);
  EXPECT_TRUE(page.View().swatches[10]);
  EXPECT_EQ(model.ledPresetColor, 0x00FA8E05u);
}

// Moving a colour slider switches to the custom colour even right after a swatch was chosen. The
// colour packs red in the low byte, green in bits 8–15 and blue in bits 16–23, as the spectrum
// test confirms. So green 128 gives 0x000080FF (red 0xFF, green 0x80, blue 0), and box 1, the
// green box, shows 128.
TEST(LightingPage, SliderSwitchesToTheCustomColour) {
  tarn::SettingsModel model = Factory();
  tarn::LightingPage page(model);
  page.Command(tarn::LightingCommand::Swatch, 3);
  EXPECT_EQ(page.SliderChanged(128, tarn::kGreenSliderId), 1);
  EXPECT_EQ(model.ledUseCustom, 1u);
  EXPECT_EQ(model.ledCustomColor, 0x000080FFu);
  EXPECT_EQ(std::count(page.View().swatches.begin(), page.View().swatches.end(), true), 0);
  EXPECT_TRUE(page.View().customChoice);
  EXPECT_EQ(page.View().colorBox, 0x000080FFu);
  EXPECT_EQ(page.View().boxes[1], 128);
}

// Brightness steps within 0..10 and speed within 1..5, the same ranges the refusal texts name. A
// step at an end leaves the value as it was. Traced: BrightnessUp goes from 4 to 5 but stays at
// 10, and SpeedDown goes from 2 to 1 but stays at 1. Boxes 3 and 4 always show the stored values.
TEST(LightingPage, StepsStopAtTheirEnds) {
  struct Case {
    tarn::LightingCommand command;
    std::uint32_t brightness, speed, brightnessAfter, speedAfter;
  };
  const Case cases[] = {
      {tarn::LightingCommand::BrightnessUp, 10, 3, 10, 3}, {tarn::LightingCommand::BrightnessUp, 4, 3, 5, 3},
      {tarn::LightingCommand::BrightnessDown, 0, 3, 0, 3}, {tarn::LightingCommand::SpeedDown, 5, 1, 5, 1},
      {tarn::LightingCommand::SpeedUp, 5, 5, 5, 5},        {tarn::LightingCommand::SpeedDown, 5, 2, 5, 1},
  };
  for (const auto& c : cases) {
    tarn::SettingsModel model = Factory();
    model.ledBrightness = c.brightness;
    model.ledSpeed = c.speed;
    tarn::LightingPage page(model);
    page.ShowModelValues(true);
    page.Command(c.command);
    EXPECT_EQ(model.ledBrightness, c.brightnessAfter);
    EXPECT_EQ(model.ledSpeed, c.speedAfter);
    EXPECT_EQ(page.View().boxes[3], int(c.brightnessAfter));
    EXPECT_EQ(page.View().boxes[4], int(c.speedAfter));
  }
}

// The four mode buttons count from 1, so ledMode 3 marks index 2. A mode outside 1..4 leaves the
// previous marks as they were.
TEST(LightingPage, ModesAndNumberBoxes) {
  tarn::SettingsModel model = Factory();
  model.ledMode = 3;
  tarn::LightingPage page(model);
  EXPECT_EQ(page.ShowModelValues(true).modes, (std::array<bool, 4>{false, false, true, false}));
  model.ledMode = 9;  // off: the buttons stay as they were
  EXPECT_EQ(page.ShowModelValues().modes, (std::array<bool, 4>{false, false, true, false}));

  // BoxChanged takes the texts of all boxes in the order red, green, blue, brightness, speed, and
  // returns the boxes whose text it refuses. Blue "64" goes into bits 16–23, which gives
  // 0x004000FF with red still 0xFF. The blue thumb moves, and because a colour box changed, the
  // custom colour is switched on.
  const auto refused = page.BoxChanged(tarn::LightingBox::Blue, {u"255", u"0", u"64", u"5", u"3"});
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(model.ledCustomColor, 0x004000FFu);
  EXPECT_EQ(page.View().sliderThumbs[2], 64u);
  EXPECT_EQ(model.ledUseCustom, 1u);

  model.ledUseCustom = 0;
  // Every call checks all five texts, not only the box that changed. Blue 300 and speed 0 are both
  // refused and listed in box order, while the refused speed keeps the stored 3.
  const auto bad = page.BoxChanged(tarn::LightingBox::Speed, {u"255", u"0", u"300", u"5", u"0"});
  EXPECT_EQ(bad, (std::vector<tarn::LightingBox>{tarn::LightingBox::Blue, tarn::LightingBox::Speed}));
  EXPECT_EQ(model.ledSpeed, 3u) << "a refused value keeps the previous one";
  EXPECT_EQ(model.ledUseCustom, 0u) << "typing a number does not switch to the custom colour";
  // "x" in green and 11 in brightness (above its top of 10) are refused. The empty red box is
  // skipped.
  EXPECT_EQ(page.BoxChanged(tarn::LightingBox::Red, {u"", u"x", u"1", u"11", u"2"}),
            (std::vector<tarn::LightingBox>{tarn::LightingBox::Green, tarn::LightingBox::Brightness}))
      << "an empty box is still being typed, not refused";
  EXPECT_EQ(page.View().sliderThumbs[0], 255u) << "the emptied red box keeps its value";
  EXPECT_EQ(model.ledCustomColor & 0xFF, 0xFFu);
}

// The view's boxesMoved changes only when the page rewrites its number boxes. Loading, steps,
// sliders and spectrum picks do this. A plain refresh, a swatch, a mode change or the user's
// typing leave it unchanged.
TEST(LightingPage, BoxesAreRewrittenOnlyWhenThePageValuesMove) {
  tarn::SettingsModel model = Factory();
  tarn::LightingPage page(model);
  using Step = std::function<void(tarn::LightingPage&)>;
  struct Case {
    const char* what;
    Step step;
    bool moves;
  };
  // All cases share one page and run in this order, so each one compares with the value the step
  // before it left.
  const Case cases[] = {
      {"refresh", [](auto& p) { p.ShowModelValues(); }, false},
      {"refresh after loading", [](auto& p) { p.ShowModelValues(true); }, true},
      {"swatch", [](auto& p) { p.Command(tarn::LightingCommand::Swatch, 2); }, false},
      {"mode", [](auto& p) { p.Command(tarn::LightingCommand::Mode, 2); }, false},
      {"brightness step", [](auto& p) { p.Command(tarn::LightingCommand::BrightnessDown); }, true},
      {"speed step", [](auto& p) { p.Command(tarn::LightingCommand::SpeedUp); }, true},
      {"slider", [](auto& p) { p.SliderChanged(7, tarn::kRedSliderId); }, true},
      {"typing", [](auto& p) { p.BoxChanged(tarn::LightingBox::Red, {u"1", u"2", u"3", u"4", u"5"}); }, false},
      {"spectrum", [](auto& p) { p.PickSpectrum(0x00010203); }, true},
  };
  for (const auto& c : cases) {
    const auto before = page.View().boxesMoved;
    c.step(page);
    EXPECT_EQ(page.View().boxesMoved != before, c.moves) << c.what;
  }
}

// InSpectrum is a static hit test on page coordinates: (504,162) lies inside the spectrum and
// (695,170) lies outside it. PickSpectrum takes a packed colour, so 0x00123456 puts 0x56 in the
// red box and 0x12 on the blue thumb, and switches to the custom colour.
TEST(LightingPage, SpectrumPick) {
  tarn::SettingsModel model = Factory();
  tarn::LightingPage page(model);
  page.Command(tarn::LightingCommand::Swatch, 4);
  EXPECT_TRUE(tarn::LightingPage::InSpectrum(504, 162));
  EXPECT_FALSE(tarn::LightingPage::InSpectrum(695, 170));
  page.PickSpectrum(0x00123456);
  EXPECT_EQ(model.ledUseCustom, 1u);
  EXPECT_EQ(model.ledCustomColor, 0x00123456u);
  EXPECT_EQ(page.View().boxes[0], 0x56);
  EXPECT_EQ(page.View().sliderThumbs[2], 0x12u);
  EXPECT_TRUE(page.View().swatches[4]) << "the marks stay until the next refresh";
}

// RefusalText builds the notice for a box from the str_led_range text and falls back to English
// when that text is missing. The colour boxes take 0–255, brightness 0–10 and speed 1–5.
TEST(LightingPage, RefusalTextNamesTheBoxRange) {
  using B = tarn::LightingBox;
  const std::pair<B, std::u16string> cases[] = {
      {B::Red, u"Please enter a number from 0 to 255."},      {B::Green, u"Please enter a number from 0 to 255."},
      {B::Blue, u"Please enter a number from 0 to 255."},     {B::Brightness, u"Please enter a number from 0 to 10."},
      {B::Speed, u"Please enter a number from 1 to 5."},
  };
  // A language file without the text: the English one.
  const tarn::LanguageTable without;
  for (const auto& [box, text] : cases) EXPECT_EQ(tarn::LightingPage::RefusalText(box, without), text) << int(box);

  // The language file's text, with the box's range in its two number placeholders and nothing else read.
  const auto german = tarn::LanguageTable::FromMap({{"str_led_range", u"Bitte eine Zahl von %d bis %d eingeben (%s, 100%%)."}});
  EXPECT_EQ(tarn::LightingPage::RefusalText(B::Speed, german), u"Bitte eine Zahl von 1 bis 5 eingeben (%s, 100%%).");
  const auto one = tarn::LanguageTable::FromMap({{"str_led_range", u"At most %d!"}});
  EXPECT_EQ(tarn::LightingPage::RefusalText(B::Brightness, one), u"At most 0!");
  EXPECT_EQ(tarn::LightingPage::RefusalText(B::Speed, tarn::LanguageTable::FromMap({{"str_led_range", u"Out of range"}})),
            u"Out of range");
}

// Only the user's own typing of a refused text is told; what the page wrote itself is never the user's.
TEST(LightingPage, OnlyATypedRefusedNumberIsTold) {
  using B = tarn::LightingBox;
  using Texts = std::array<std::u16string, tarn::kLightingBoxCount>;
  // Each case prepares the page and then asks BoxEdited whether the text in the changed box earns
  // a notice. nullopt means nothing is told.
  struct Case {
    const char* what;
    void (*prepare)(tarn::SettingsModel&, tarn::LightingPage&);
    B changed;
    Texts texts;
    std::optional<std::u16string> notice;
  };
  // none leaves the page as the loop built it: box texts 1, 2, 3, 5, 3, written by the loading
  // refresh.
  const auto none = [](tarn::SettingsModel&, tarn::LightingPage&) {};
  // A damaged Profile: the page itself writes a speed it refuses.
  const auto damaged = [](tarn::SettingsModel& m, tarn::LightingPage& p) {
    m.ledSpeed = 0;
    p.ShowModelValues(true);
  };
  const std::u16string speedNotice = u"Please enter a number from 1 to 5.";
  // Reading across the cases: a notice comes only when the changed box holds a refused text that
  // the page did not write itself. A 0 the page wrote from the damaged model stays silent, but an
  // 11 typed in brightness beside it is told. After SpeedUp has rewritten the speed box to 1, a 0
  // there counts as typed. A 9 in red beside a refused speed is not told for red.
  const Case cases[] = {
      {"a refused number typed", none, B::Speed, {u"1", u"2", u"3", u"5", u"0"}, speedNotice},
      {"a word typed", none, B::Red, {u"x", u"2", u"3", u"5", u"3"}, u"Please enter a number from 0 to 255."},
      {"a number in range typed", none, B::Speed, {u"1", u"2", u"3", u"5", u"4"}, std::nullopt},
      {"the box emptied", none, B::Speed, {u"1", u"2", u"3", u"5", u""}, std::nullopt},
      {"the page's own text", none, B::Speed, {u"1", u"2", u"3", u"5", u"3"}, std::nullopt},
      {"a refused text the page wrote", damaged, B::Speed, {u"1", u"2", u"3", u"5", u"0"}, std::nullopt},
      {"typed beside a refused text the page wrote", damaged, B::Brightness, {u"1", u"2", u"3", u"11", u"0"},
       u"Please enter a number from 0 to 10."},
      {"another box refused, not the one changed", none, B::Red, {u"9", u"2", u"3", u"5", u"0"}, std::nullopt},
      {"the page's text after a step moved it",
       [](tarn::SettingsModel& m, tarn::LightingPage& p) {
         m.ledSpeed = 0;
         p.ShowModelValues(true);
         p.Command(tarn::LightingCommand::SpeedUp);  // the box now gets 1: a 0 in it is typed
       },
       B::Speed, {u"1", u"2", u"3", u"5", u"0"}, speedNotice},
      {"the value in use written back after the notice",
       [](tarn::SettingsModel&, tarn::LightingPage& p) {
         p.BoxEdited(B::Speed, {u"1", u"2", u"3", u"5", u"9"}, kEnglish);
         p.RefusalShown(B::Speed);
       },
       B::Speed, {u"1", u"2", u"3", u"5", u"3"}, std::nullopt},
  };
  // 0x00030201 packs red 1, green 2 and blue 3, so the page's texts after loading are 1, 2, 3, 5,
  // 3, the same texts most cases pass in.
  for (const Case& c : cases) {
    tarn::SettingsModel model = Factory();
    model.ledCustomColor = 0x00030201;
    model.ledBrightness = 5;
    model.ledSpeed = 3;
    tarn::LightingPage page(model);
    page.ShowModelValues(true);
    c.prepare(model, page);
    EXPECT_EQ(page.BoxEdited(c.changed, c.texts, kEnglish), c.notice) << c.what;
  }
}

// BoxText is the text the page last wrote in a box itself. It follows the values in use: loading
// gives 1, 2, 3, 5, 3, and the green slider at 200 rewrites box 1.
TEST(LightingPage, BoxTextsFollowTheValuesInUse) {
  tarn::SettingsModel model = Factory();
  model.ledCustomColor = 0x00030201;
  model.ledBrightness = 5;
  model.ledSpeed = 3;
  tarn::LightingPage page(model);
  auto texts = [&] {
    std::array<std::u16string, tarn::kLightingBoxCount> shown;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = page.BoxText(tarn::LightingBox(i));
    return shown;
  };
  page.ShowModelValues(true);
  EXPECT_EQ(texts(), (std::array<std::u16string, 5>{u"1", u"2", u"3", u"5", u"3"}));
  page.SliderChanged(200, tarn::kGreenSliderId);
  EXPECT_EQ(texts(), (std::array<std::u16string, 5>{u"1", u"200", u"3", u"5", u"3"}));
  // Typing keeps the page's texts: a number being typed is not the page's to overwrite.
  page.BoxEdited(tarn::LightingBox::Brightness, {u"1", u"200", u"3", u"11", u"3"}, kEnglish);
  EXPECT_EQ(page.BoxText(tarn::LightingBox::Brightness), u"5");
  page.RefusalShown(tarn::LightingBox::Brightness);
  EXPECT_EQ(page.BoxText(tarn::LightingBox::Brightness), u"5") << "the value still in use";
  // An accepted 8 in brightness, then a refused 0 in speed. After its refusal is shown, the speed
  // box's page text is the value still in use, 3.
  page.BoxEdited(tarn::LightingBox::Brightness, {u"1", u"200", u"3", u"8", u"3"}, kEnglish);
  page.BoxEdited(tarn::LightingBox::Speed, {u"1", u"200", u"3", u"8", u"0"}, kEnglish);
  page.RefusalShown(tarn::LightingBox::Speed);
  EXPECT_EQ(page.BoxText(tarn::LightingBox::Speed), u"3");
  EXPECT_EQ(page.BoxText(tarn::LightingBox::Brightness), u"5") << "accepted typing is the user's text, not the page's";
}

// Combination key --------------------------------------------------------------------------------

TEST(ComboKey, Encoding) {
  using M = tarn::ComboModifier;
  // keys are reported in order, clicked are the modifier indicators toggled afterwards, code is
  // EncodeCombo's result, byte0 and byte1 begin the parameter block, and label is ComboText's
  // reading of it.
  struct Case {
    std::vector<std::uint32_t> keys;
    std::vector<M> clicked;
    std::uint32_t code;
    std::uint8_t byte0, byte1;
    std::u16string label;
  };
  // Traced from the cases: 0x41 then 0x42 keeps only the last key, B. 0x11 with 0x10 gives Ctrl +
  // Shift with no key byte. Reporting 0xA2 and then clicking Ctrl toggles that modifier back off,
  // leaving code 0.
  const Case cases[] = {
      {{0xA2, 0x43}, {}, 0x00060100, 0x01, 0x43, u"Ctrl + C"},
      {{0x11, 0x10}, {}, 0x00E00000, 0x03, 0x00, u"Ctrl + Shift"},
      {{}, {M::Alt, M::Win}, 0x00E30000, 0x0C, 0x00, u"Alt + Win"},
      {{0x74}, {}, 0x003E0000, 0x00, 0x74, u"F5"},
      {{0x41, 0x42}, {}, 0x00050000, 0x00, 0x42, u"B"},
      {{0x0D}, {}, 0x00280000, 0x00, 0x0D, u"Enter"},
      {{0xA2}, {M::Ctrl}, 0x00000000, 0x00, 0x00, u""},  // clicked off again: nothing, cancelled
      // A key without usage keeps only the modifier in the code; the label still names the key.
      {{0xAF}, {M::Shift}, 0x00E10000, 0x02, 0xAF, u"Shift + Volume Up"},
  };
  tarn::UsKeyboardLayout layout;
  // A fresh state for each case, so no key or toggled indicator carries over.
  for (const auto& c : cases) {
    tarn::ComboKeyState state;
    for (auto k : c.keys) state.KeyReported(k);
    for (auto m : c.clicked) state.ToggleIndicator(m);
    EXPECT_EQ(state.EncodeCombo(), c.code);
    // FinishCombo returns no block when nothing was chosen. Otherwise byte 0 combines the
    // modifiers (Ctrl 0x01, Shift 0x02, the two together 0x03, Alt with Win 0x0C), byte 1 holds
    // the key, bytes 4–7 hold the code and the rest is zero.
    const auto block = state.FinishCombo();
    if (c.byte0 == 0 && c.byte1 == 0) {
      EXPECT_FALSE(block) << "nothing chosen ends like Cancel";
      continue;
    }
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], c.byte0);
    EXPECT_EQ((*block)[1], c.byte1);
    EXPECT_EQ(tarn::ReadU32(*block, 4), c.code);
    EXPECT_TRUE(std::all_of(block->begin() + 8, block->end(), [](auto b) { return b == 0; }));
    // The label comes from the block's first word, which holds the modifier and key bytes, not
    // from the code. So Volume Up is still named although its code keeps only the modifier.
    EXPECT_EQ(tarn::ComboText(tarn::ReadU32(*block, 0), true, layout), c.label);
  }
}

// ApplyParameterBlock reads the block's first word into comboModifiers: bytes 01 43 read
// little-endian give 0x4301. It reads the word at offset 4 into comboCode and clears actionCode
// and actionTarget. kind stays as it was.
TEST(ComboKey, ParameterBlockReplacesTheButtonsParameters) {
  tarn::ButtonAssignment button;
  button.kind = 19;
  button.actionCode = 0x00D30006;
  button.actionTarget = u"C:\\game.exe";
  button.label = u"C:\\game.exe";
  tarn::ComboKeyState state;
  state.KeyReported(0xA2);
  state.KeyReported(0x43);
  const auto block = state.FinishCombo();
  tarn::ApplyParameterBlock(button, *block);
  EXPECT_EQ(button.comboModifiers, 0x4301u);
  EXPECT_EQ(button.comboCode, 0x00060100u);
  EXPECT_EQ(button.actionCode, 0u);
  EXPECT_EQ(button.actionTarget, u"");
  EXPECT_EQ(button.label, u"C:\\game.exe") << "the label is the page's to set";
  EXPECT_EQ(button.kind, 19u);
}

}  // namespace
