// The performance and lighting pages as windows: what they show of the model, and what clicks, slider
// moves, typed numbers and spectrum picks do to it, through real window messages.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/i18n/language_table.h"
#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/framework/gdiplus_util.h"
#include "win/pages/lighting_page.h"
#include "win/pages/performance_page.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/message_box.h"
#include "windows/program_world.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

namespace G = layout::lighting_page;

// Everything the main window lends a page, with the virtual mouse and in-memory ports behind it.
struct PageWorld : ProgramWorld<> {
  // The language table holds only the two strings given here.
  PageWorld() : ProgramWorld(LanguageTable::FromMap({{"str_ok", u"OK"}, {"str_tips", u"Tips"}})) {}
};

// The page sees control id 0, so it can tell controls apart only by the window handle passed in
// lParam.
void Click(HWND page, HWND control) {
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

template <class Page>
class PageTest : public ::testing::Test {
 protected:
  // GDI+ and the host window are ready before any test calls Open; the page object already exists,
  // but it has no window until Open.
  void SetUp() override {
    ASSERT_TRUE(EnsureGdiplus());
    ASSERT_TRUE(host.Open(822, 400));
  }
  // Creates and shows the page over the host, as the main window does.
  void Open() {
    ASSERT_TRUE(page.CreatePage(host, layout::Rect{0, 0, 820, 363}));
    page.ShowWindow(SW_SHOW);
    // Handles the messages queued by creating and showing the page, before any mark is read.
    PumpPending();
  }
  SettingsModel& Model() { return world.settings.model; }

  PageWorld world;
  HostWindow host;
  // Declared after world, so world.services exists when the page is constructed.
  Page page{world.services};
};

// Performance page ---------------------------------------------------------------------------------

using PerformancePageWindow = PageTest<CADVDlg>;

// Finds the index of the checkbox for `dpi` among the eight kSensitivityValues, or returns -1 if
// there is none.
int BoxOf(std::uint32_t dpi) {
  for (int k = 0; k < 8; ++k)
    if (kSensitivityValues[k] == dpi) return k;
  return -1;
}

TEST_F(PerformancePageWindow, ShowsTheModel) {
  // A 0 is an empty slot: only the boxes for 500 and 2000 get marked, whatever their order in the
  // levels.
  Model().dpiLevels = {2000, 500, 0};
  // Rate 4 matches neither the 125Hz value (8) nor the 500Hz value (2), so the 1000Hz button shows
  // it.
  Model().reportRate = 4;
  Model().pointerPrecision = 1;
  Model().pointerSpeed = 7;
  Open();
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(page.SensitivityBox(k).IsChecked(), k == BoxOf(500) || k == BoxOf(2000)) << kSensitivityValues[k];
  }
  EXPECT_FALSE(page.RateButton(RateButton::Hz125).IsChecked());
  EXPECT_FALSE(page.RateButton(RateButton::Hz500).IsChecked());
  EXPECT_TRUE(page.RateButton(RateButton::Hz1000).IsChecked()) << "any other rate shows as 1000Hz";
  EXPECT_TRUE(page.PrecisionBox().IsChecked());
  EXPECT_EQ(page.SpeedSlider().thumb.GetPos(), 7);
  EXPECT_EQ(Model().reportRate, 4u) << "showing changes nothing";
  EXPECT_EQ(Model().dpiLevels, (std::array<std::uint32_t, 3>{2000, 500, 0}));

  // A Profile loaded under the page.
  Model().dpiLevels = {250, 0, 0};
  Model().reportRate = 8;
  Model().pointerSpeed = 20;
  // Reads the changed model into the page that is already open; 250 is box 0, and rate 8 marks
  // 125Hz.
  page.RefreshFromModel();
  EXPECT_TRUE(page.SensitivityBox(0).IsChecked());
  EXPECT_FALSE(page.SensitivityBox(BoxOf(500)).IsChecked());
  EXPECT_TRUE(page.RateButton(RateButton::Hz125).IsChecked());
  EXPECT_FALSE(page.RateButton(RateButton::Hz1000).IsChecked());
  EXPECT_EQ(page.SpeedSlider().thumb.GetPos(), 20);
}

TEST_F(PerformancePageWindow, ClicksChangeTheModelAndTheMarks) {
  Model().dpiLevels = {500, 1000, 2000};
  Model().pointerPrecision = 0;
  Open();
  struct Case {
    const char* what;
    std::function<HWND()> control;
    std::array<std::uint32_t, 3> levels;
    std::uint32_t rate, precision;
  };
  // The cases run in order, each on the model the one before left. With three levels set, 3000 is
  // refused. Turning off 1000 closes the gap, giving {500, 2000, 0}, and 3000 then fills the freed
  // slot.
  const Case cases[] = {
      {"a fourth level is refused", [&] { return page.SensitivityBox(BoxOf(3000)).GetSafeHwnd(); }, {500, 1000, 2000}, 1, 0},
      {"1000 off", [&] { return page.SensitivityBox(BoxOf(1000)).GetSafeHwnd(); }, {500, 2000, 0}, 1, 0},
      {"3000 on", [&] { return page.SensitivityBox(BoxOf(3000)).GetSafeHwnd(); }, {500, 2000, 3000}, 1, 0},
      {"125Hz", [&] { return page.RateButton(RateButton::Hz125).GetSafeHwnd(); }, {500, 2000, 3000}, 8, 0},
      {"500Hz", [&] { return page.RateButton(RateButton::Hz500).GetSafeHwnd(); }, {500, 2000, 3000}, 2, 0},
      {"precision on", [&] { return page.PrecisionBox().GetSafeHwnd(); }, {500, 2000, 3000}, 2, 1},
      {"precision off", [&] { return page.PrecisionBox().GetSafeHwnd(); }, {500, 2000, 3000}, 2, 0},
  };
  for (const Case& c : cases) {
    Click(page, c.control());
    EXPECT_EQ(Model().dpiLevels, c.levels) << c.what;
    EXPECT_EQ(Model().reportRate, c.rate) << c.what;
    EXPECT_EQ(Model().pointerPrecision, c.precision) << c.what;
    for (int k = 0; k < 8; ++k) {
      // A box is marked exactly when its value is one of the levels the case expects.
      const bool chosen = std::find(c.levels.begin(), c.levels.end(), kSensitivityValues[k]) != c.levels.end();
      EXPECT_EQ(page.SensitivityBox(k).IsChecked(), chosen) << c.what << " box " << kSensitivityValues[k];
    }
    EXPECT_EQ(page.RateButton(RateButton::Hz125).IsChecked(), c.rate == 8) << c.what;
    EXPECT_EQ(page.RateButton(RateButton::Hz500).IsChecked(), c.rate == 2) << c.what;
    EXPECT_EQ(page.PrecisionBox().IsChecked(), c.precision == 1) << c.what;
  }
  // The last level stays chosen.
  for (std::uint32_t dpi : {500u, 2000u, 3000u}) Click(page, page.SensitivityBox(BoxOf(dpi)));
  // Traced: {500, 2000, 3000}, then 500 off gives {2000, 3000, 0}, then 2000 off gives {3000, 0,
  // 0}; the click on 3000 is refused because it is the last level.
  EXPECT_EQ(Model().dpiLevels, (std::array<std::uint32_t, 3>{3000, 0, 0}));
  EXPECT_TRUE(page.SensitivityBox(BoxOf(3000)).IsChecked());
}

TEST_F(PerformancePageWindow, SliderSetsThePointerSpeed) {
  Model().pointerSpeed = 10;
  Open();
  CPngHSliderBar& bar = page.SpeedSlider();
  const auto& r = layout::performance_page::kSpeedSlider;
  // Clicks on the bar, in page x: the ends and beyond them.
  struct Case {
    int pageX;
    std::uint32_t speed;
  };
  // Page x is turned into the bar's own x by subtracting r.left. A click at the bar's left edge
  // gives 1, and clicks at or past the right end stop at 19; the drag below reaches 20.
  for (const Case& c : {Case{359, 19}, Case{350, 19}, Case{140 + 220 / 2, 10}, Case{r.left, 1}}) {
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, Point(c.pageX - r.left, 5));
    SendMessageW(bar, WM_LBUTTONUP, 0, Point(c.pageX - r.left, 5));
    // Lets any notice the bar posted reach the page before the model is read.
    PumpPending();
    EXPECT_EQ(Model().pointerSpeed, c.speed) << c.pageX;
    EXPECT_EQ(bar.thumb.GetPos(), int(c.speed)) << c.pageX;
  }
  // Dragging the thumb past the right end gives the top speed.
  SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 5));
  // The thumb is dragged 1000 pixels right of where it was grabbed, far past the bar's end.
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(3 + 1000, 5));
  SendMessageW(bar.thumb, WM_LBUTTONUP, 0, Point(3 + 1000, 5));
  PumpPending();
  EXPECT_EQ(Model().pointerSpeed, 20u);
  // Another slider's value is not the pointer speed.
  EXPECT_EQ(SendMessageW(page, 0x800, 3, 0x301), 1);
  EXPECT_EQ(Model().pointerSpeed, 20u);
}

// Lighting page ------------------------------------------------------------------------------------

using LightingPageWindow = PageTest<CLedSetDlg>;

// Reads a control's text, so the box values can be compared as strings.
std::wstring TextOf(CWnd& window) { return window.GetWindowText(); }

TEST_F(LightingPageWindow, SwatchChoosesThePresetColour) {
  Model().ledUseCustom = 1;
  Open();
  EXPECT_TRUE(page.CustomChoice().IsChecked());
  // The swatch writes its colour and index into the model and leaves the custom choice.
  Click(page, page.Swatch(10));
  EXPECT_EQ(Model().ledPresetColor, 0x00FA8E05u);
  EXPECT_EQ(Model().ledPresetIndex, 10u);
  EXPECT_EQ(Model().ledUseCustom, 0u);
  EXPECT_TRUE(page.PresetChoice().IsChecked());
  EXPECT_FALSE(page.CustomChoice().IsChecked());
  // There are 26 swatches, and exactly the chosen one is marked.
  for (std::size_t k = 0; k < 26; ++k) EXPECT_EQ(page.Swatch(k).IsChecked(), k == 10) << k;

  // The custom choice and back: the last swatch shows again.
  Click(page, page.CustomChoice());
  EXPECT_EQ(Model().ledUseCustom, 1u);
  // The custom choice hides the swatch mark but keeps the preset index, which is why swatch 10 is
  // marked again once the preset choice is back.
  EXPECT_FALSE(page.Swatch(10).IsChecked());
  Click(page, page.PresetChoice());
  EXPECT_TRUE(page.Swatch(10).IsChecked());
  Click(page, page.ColourBox());
  EXPECT_EQ(Model().ledUseCustom, 1u) << "the colour box chooses the custom colour";
}

TEST_F(LightingPageWindow, SliderSwitchesToTheCustomColour) {
  Model().ledCustomColor = 0x00102030;
  Open();
  // Swatch 3 puts the page on a preset first, so that the slider's switch to the custom colour
  // shows.
  Click(page, page.Swatch(3));
  // A click on the green bar where the value is 128.
  CPngHSliderBar& green = page.Slider(1);
  const int x = 579 - G::kSliders[1].left;
  SendMessageW(green, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, 5));
  SendMessageW(green, WM_LBUTTONUP, 0, Point(x, 5));
  // The green box shows 128 only once the slider's change has gone through the page.
  PumpUntil([&] { return TextOf(page.Box(LightingBox::Green)) == L"128"; });
  EXPECT_EQ(Model().ledUseCustom, 1u);
  // COLORREF holds 0x00BBGGRR, so only the green byte changes, from 0x20 to 0x80 (128). Red stays
  // 0x30 (48) and blue 0x10 (16), which are the numbers the boxes show.
  EXPECT_EQ(Model().ledCustomColor, 0x00108030u);
  EXPECT_EQ(page.ColourBox().GetColor(), 0x00108030u);
  EXPECT_TRUE(page.CustomChoice().IsChecked());
  for (std::size_t k = 0; k < 26; ++k) EXPECT_FALSE(page.Swatch(k).IsChecked()) << k;
  EXPECT_EQ(TextOf(page.Box(LightingBox::Red)), L"48");
  EXPECT_EQ(TextOf(page.Box(LightingBox::Blue)), L"16");
  // Handles the change notices that the boxes send when the page writes into them, and then checks
  // that they left the colour as it was.
  PumpPending();
  EXPECT_EQ(Model().ledCustomColor, 0x00108030u) << "the boxes' own change notices change nothing";
}

TEST_F(LightingPageWindow, StepsStopAtTheirEndsAndShowInTheBoxes) {
  struct Case {
    const char* what;
    int button;  // brightness up, down, speed up, down
    std::uint32_t brightness, speed, brightnessAfter, speedAfter;
  };
  // Brightness runs from 0 to 10 and speed from 1 to 5. A step at an end keeps the value, and
  // otherwise it moves by 1: brightness up from 4 gives 5, speed down from 2 gives 1.
  const Case cases[] = {
      {"brightness up at 10", 0, 10, 3, 10, 3}, {"brightness up", 0, 4, 3, 5, 3},
      {"brightness down at 0", 1, 0, 3, 0, 3},  {"speed down at 1", 3, 5, 1, 5, 1},
      {"speed up at 5", 2, 5, 5, 5, 5},         {"speed down", 3, 5, 2, 5, 1},
  };
  Open();
  for (const Case& c : cases) {
    Model().ledBrightness = c.brightness;
    Model().ledSpeed = c.speed;
    // Each case writes the model first and shows it, so a case does not start from what the one
    // before left.
    page.RefreshFromModel();
    // Indexed by c.button in the order up, down, speed up, speed down.
    CGDIBitmapBtn* buttons[4] = {&page.BrightnessUp(), &page.BrightnessDown(), &page.SpeedUp(), &page.SpeedDown()};
    Click(page, *buttons[c.button]);
    PumpPending();
    EXPECT_EQ(Model().ledBrightness, c.brightnessAfter) << c.what;
    EXPECT_EQ(Model().ledSpeed, c.speedAfter) << c.what;
    EXPECT_EQ(TextOf(page.Box(LightingBox::Brightness)), std::to_wstring(c.brightnessAfter)) << c.what;
    EXPECT_EQ(TextOf(page.Box(LightingBox::Speed)), std::to_wstring(c.speedAfter)) << c.what;
  }
}

TEST_F(LightingPageWindow, ModesShowAndChoose) {
  Model().ledMode = 3;
  Open();
  for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(page.Mode(mode)->IsChecked(), mode == 3) << mode;
  Click(page, *page.Mode(4));
  EXPECT_EQ(Model().ledMode, 4u);
  for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(page.Mode(mode)->IsChecked(), mode == 4) << mode;
  // A mode the page has no button for leaves the marks alone.
  Model().ledMode = 9;
  // Mode 9 has no button, so the mark set by the last click stays where it is.
  page.RefreshFromModel();
  EXPECT_TRUE(page.Mode(4)->IsChecked());
}

TEST_F(LightingPageWindow, TypedNumbersMoveTheirSlidersAndTheColour) {
  Model().ledUseCustom = 0;
  Model().ledCustomColor = 0x00000000;
  Open();
  page.Box(LightingBox::Red).SetWindowText(L"200");
  // Red is the low byte of the colour, so typing 200 gives 0xC8, that is 0x000000C8.
  PumpUntil([&] { return (Model().ledCustomColor & 0xFF) == 200; });
  EXPECT_EQ(page.Slider(0).thumb.GetPos(), 200);
  EXPECT_EQ(page.ColourBox().GetColor(), 0x000000C8u);
  EXPECT_EQ(Model().ledUseCustom, 0u) << "typing does not switch to the custom colour";

  // Beyond the box's limit: the box itself puts its maximum in.
  page.Box(LightingBox::Blue).SetWindowText(L"300");
  // Blue is bits 16 to 23. The box caps 300 at 255 on its own, and the colour follows.
  PumpUntil([&] { return (Model().ledCustomColor >> 16) == 255; });
  EXPECT_EQ(TextOf(page.Box(LightingBox::Blue)), L"255");
  EXPECT_EQ(page.Slider(2).thumb.GetPos(), 255);

  page.Box(LightingBox::Brightness).SetWindowText(L"7");
  PumpUntil([&] { return Model().ledBrightness == 7; });
  EXPECT_EQ(Model().ledBrightness, 7u);

  // Emptied to type anew: nothing is refused and the value stays.
  page.Box(LightingBox::Red).SetWindowText(L"");
  // An emptied box leaves red at 200 and brings up no notice.
  PumpPending();
  EXPECT_EQ(Model().ledCustomColor & 0xFF, 200u);
  EXPECT_EQ(FindWindowW(nullptr, kInfoDlgTitle), nullptr);
}

// While the page's notice is open, a thread timer notes it and answers it with Enter.
struct NoticeWatch {
  // Counts the visible notices the timer has answered; a test resets it before each watch.
  static inline int seen = 0;
  // A thread timer fires from whatever loop is pumping this thread, including the notice's own
  // modal loop, so it can answer a notice that would otherwise block the test.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND box = FindWindowW(nullptr, kInfoDlgTitle); box && IsWindowVisible(box)) {
      ++seen;
      PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    }
  }
};

TEST_F(LightingPageWindow, RefusedNumberIsReportedAndTheBoxShowsTheValueInUse) {
  Model().ledSpeed = 3;
  Open();
  NoticeWatch::seen = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, NoticeWatch::Tick);
  page.Box(LightingBox::Speed).SetWindowText(L"0");  // the box allows 0, the page wants 1 to 5
  // Waits up to 5 seconds for the box to show the value in use again once the notice is answered.
  const bool restored = PumpUntil([&] { return TextOf(page.Box(LightingBox::Speed)) == L"3"; }, 5000);
  PumpPending();
  KillTimer(nullptr, timer);
  EXPECT_TRUE(restored);
  EXPECT_EQ(NoticeWatch::seen, 1) << "told once";
  EXPECT_EQ(Model().ledSpeed, 3u);
  // Once the notice is answered, the modal port reports nothing open.
  EXPECT_FALSE(world.modal.Open());
  EXPECT_EQ(LightingPage::RefusalText(LightingBox::Speed, world.language), u"Please enter a number from 1 to 5.");

  // A damaged Profile's value that the page writes itself is kept quietly.
  NoticeWatch::seen = 0;
  const UINT_PTR quiet = SetTimer(nullptr, 0, 50, NoticeWatch::Tick);
  // A speed of 0, outside 1 to 5, written into the box by the page itself.
  Model().ledSpeed = 0;
  page.RefreshFromModel();
  // The predicate is never true, so this pumps for the full 400 ms: about eight timer ticks in
  // which a notice could be seen.
  PumpUntil([] { return false; }, 400);
  KillTimer(nullptr, quiet);
  EXPECT_EQ(NoticeWatch::seen, 0);
  EXPECT_EQ(TextOf(page.Box(LightingBox::Speed)), L"0");
}

TEST_F(LightingPageWindow, SpectrumPicksTheColourShownUnderTheCursor) {
  Model().ledUseCustom = 0;
  Open();
  // A swatch first, so the pick has to switch the page to the custom colour.
  Click(page, page.Swatch(4));
  const int x = 600, y = 170;
  // What the page shows there: its picture.
  Bitmap picture = LoadResourceBitmap(IDB_LIGHTING_NORMAL);
  MemoryDc dc;
  COLORREF expected;
  {
    // The bitmap stays selected into the DC only within this block, which is where GetPixel reads
    // it.
    SelectScope select(dc.Get(), picture.Get());
    expected = GetPixel(dc.Get(), x, y);
  }
  // CLR_INVALID would mean the point lies outside the picture.
  ASSERT_NE(expected, CLR_INVALID);
  SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  SendMessageW(page, WM_LBUTTONUP, 0, Point(x, y));
  PumpPending();
  EXPECT_EQ(Model().ledUseCustom, 1u);
  EXPECT_EQ(Model().ledCustomColor, expected);
  EXPECT_EQ(page.ColourBox().GetColor(), expected);
  EXPECT_EQ(page.Slider(1).thumb.GetPos(), int(GetGValue(expected)));
  EXPECT_EQ(TextOf(page.Box(LightingBox::Blue)), std::to_wstring(GetBValue(expected)));
  EXPECT_GT(std::max({GetRValue(expected), GetGValue(expected), GetBValue(expected)}), 200) << "a bright hue";
  // Writing the numbers into the boxes sends the page their notices, commands like any other: the marks
  // follow the custom colour at once.
  EXPECT_TRUE(page.CustomChoice().IsChecked());
  EXPECT_FALSE(page.Swatch(4).IsChecked());
}

// Both pages opened, drawn, used and closed again and again leave no GDI object and no window behind.
TEST(PerfLightPageLifetimes, OpeningAndClosingLeavesNothingBehind) {
  ASSERT_TRUE(EnsureGdiplus());
  PageWorld world;
  HostWindow host;
  ASSERT_TRUE(host.Open(822, 400));
  // Each page lives in its own block, so its destructor runs before the next page is made.
  auto oneLife = [&] {
    {
      CADVDlg performance(world.services);
      ASSERT_TRUE(performance.CreatePage(host, layout::Rect{0, 0, 820, 363}));
      performance.ShowWindow(SW_SHOW);
      RedrawWindow(performance, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Click(performance, performance.SensitivityBox(0));
      performance.RefreshFromModel();
    }
    {
      CLedSetDlg lighting(world.services);
      ASSERT_TRUE(lighting.CreatePage(host, layout::Rect{0, 0, 820, 363}));
      lighting.ShowWindow(SW_SHOW);
      RedrawWindow(lighting, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Click(lighting, lighting.Swatch(5));
      lighting.Box(LightingBox::Green).SetWindowText(L"12");
      SendMessageW(lighting, WM_LBUTTONDOWN, MK_LBUTTON, Point(520, 170));
      lighting.RefreshFromModel();
      PumpPending();
    }
    PumpPending();
  };
  oneLife();  // first use creates what lives for the process
  // The baseline is taken after the first round, so objects created once for the whole process are
  // not counted.
  const int gdiBefore = GdiObjectCount(), windowsBefore = WindowCount();
  // Twenty rounds: a single object left behind per round would show as a difference of 20.
  for (int round = 0; round < 20; ++round) oneLife();
  EXPECT_EQ(GdiObjectCount(), gdiBefore);
  EXPECT_EQ(WindowCount(), windowsBefore);
}

}  // namespace
}  // namespace tarn::win
