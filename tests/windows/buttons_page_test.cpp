// The button page as the main window holds it: its labels, hot spots and function menu, and the
// combination dialog and macro picker it opens, driven by a script inside their own message loop.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/buttons/button_page.h"
#include "win/buttons/combination_dialog.h"
#include "win/macros/macro_picker.h"
#include "win/platform/win_files.h"
#include "win/platform/win_text.h"
#include "win/shell/app_messages.h"
#include "windows/buttons_test_support.h"
#include "windows/program_world.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

namespace C = layout::combo_dialog;
namespace P = layout::macro_picker;

// The page as the main window holds it, over the ports of a test program.
class ButtonPageWindowTest : public ::testing::Test {
 protected:
  ButtonPageWindowTest() {
    for (int i = 0; i < 7; ++i) Button(i).label = u"Label " + FromWide(std::to_wstring(i));
  }
  void SetUp() override { SetForegroundWindow(TestStage()); }
  void TearDown() override {
    if (page) page->DestroyWindow();
    PumpPending();
  }
  void Open(const std::u16string& folder) {
    world.context.appDirectory = folder;
    page = std::make_unique<CButtonDlg>(world.services);
    ASSERT_TRUE(page->CreatePage(TestStage(), layout::Rect{0, 96, 820, 459}));
    page->ShowWindow(SW_SHOW);
    PumpPending();
  }
  void ClickLabel(int i) { Click(*page, page->Label(i)); }
  bool MenuOpen() const {
    bool found = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (std::wstring(name) == L"TarnFlyoutMenu" && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  void StoreMacros(int count) {
    for (int i = 1; i <= count; ++i)
      ASSERT_TRUE(world.macros.WriteMacro(Record(std::uint32_t(0x100 + i), u"Macro " + FromWide(std::to_wstring(i)))));
  }
  ButtonAssignment& Button(int i) { return world.settings.model.buttons[std::size_t(i)]; }

  // Over Windows' own files.
  ProgramWorld<Win32Files> world{Texts(), TestStage()};
  std::unique_ptr<CButtonDlg> page;
};

TEST_F(ButtonPageWindowTest, ALabelOpensTheMenuAndTheChoiceIsStoredAndShown) {
  Open(FromWide(StageFolder()));
  ASSERT_TRUE(page->MenuLibraryLoaded());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(page->LabelCaption(i), L"Label " + std::to_wstring(i));

  ClickLabel(3);
  EXPECT_EQ(page->CurrentButton(), 3);
  EXPECT_TRUE(PumpUntil([&] { return MenuOpen(); })) << "no menu after a label click";
  // The menu library reports the pick: Copy from the office group.
  SendMessageW(*page, kFunctionChosenMessage, 65, 20);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(page->CurrentButton(), -1);
  EXPECT_EQ(Button(3).kind, 65u);
  EXPECT_EQ(page->LabelCaption(3), L"Copy");

  // A click on a hot spot or the page only closes the menu.
  ClickLabel(1);
  ASSERT_TRUE(PumpUntil([&] { return MenuOpen(); }));
  Click(*page, page->HotSpot(2));
  EXPECT_FALSE(MenuOpen());
  ClickLabel(1);
  ASSERT_TRUE(PumpUntil([&] { return MenuOpen(); }));
  SendMessageW(*page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(700, 320));
  EXPECT_FALSE(MenuOpen());
  // The press also starts moving the window; with no button really held that would never end here.
  MSG drag;
  while (PeekMessageW(&drag, TestStage(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {
  }

  // A label focused by its click is not pressed again by Space or Enter.
  SetFocus(page->Label(2));
  for (UINT key : {VK_SPACE, VK_RETURN}) {
    PostMessageW(page->Label(2), WM_KEYDOWN, key, 0);
    PostMessageW(page->Label(2), WM_KEYUP, key, 0);
  }
  PumpPending();
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(page->CurrentButton(), 1);

  // The settings replaced under the page: the labels follow.
  Button(5).label = u"Replaced";
  page->RefreshFromModel();
  EXPECT_EQ(page->LabelCaption(5), L"Replaced");
}

TEST_F(ButtonPageWindowTest, TheLastLeftClickIsKeptWithAMessage) {
  Open(FromWide(StageFolder()));
  ASSERT_EQ(Button(0).kind, 1u);  // the factory settings give left click to control 0 only
  bool boxShown = false;
  Script script({
      [&] { return VisiblePopup(L"KelvoTarnInfoDlg") != nullptr; },
      [&] {
        boxShown = world.modal.Open();
        PostMessageW(VisiblePopup(L"KelvoTarnInfoDlg"), WM_CLOSE, 0, 0);
        return true;
      },
  });
  ClickLabel(0);
  SendMessageW(*page, kFunctionChosenMessage, 65, 20);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(Button(0).kind, 1u);
  EXPECT_EQ(page->LabelCaption(0), L"Label 0");
}

TEST_F(ButtonPageWindowTest, CombinationDialogHoldsTheWholeWindowAndItsResultIsShown) {
  Open(FromWide(StageFolder()));
  bool dialogOpen = false, ownerEnabled = true;
  Script script({
      [&] { return VisiblePopup(kComboDlgTitle) != nullptr; },
      [&] {
        HWND combo = VisiblePopup(kComboDlgTitle);
        dialogOpen = world.modal.Open();
        ownerEnabled = IsWindowEnabled(TestStage()) != FALSE;
        SendMessageW(combo, kKeyHookMessage, VK_LCONTROL, 0);
        SendMessageW(combo, kKeyHookMessage, 'C', 0);
        ClickAt(combo, C::kOk);
        return true;
      },
  });
  ClickLabel(4);
  SendMessageW(*page, kFunctionChosenMessage, 5, 5);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(dialogOpen);
  EXPECT_FALSE(ownerEnabled) << "the window behind the dialog took clicks";
  EXPECT_FALSE(world.modal.Open());
  EXPECT_TRUE(IsWindowEnabled(TestStage()));
  EXPECT_EQ(Button(4).kind, 5u);
  EXPECT_EQ(Button(4).comboCode, 0x00060100u);
  EXPECT_EQ(Button(4).comboModifiers, 0x4301u);
  EXPECT_EQ(page->LabelCaption(4), L"Ctrl + C");
}

TEST_F(ButtonPageWindowTest, MacroFromThePickerIsShownAndPreselectedNextTime) {
  StoreMacros(21);
  Open(FromWide(StageFolder()));
  auto pickRow = [&](int row, LRESULT* selectedOnOpen) {
    return Script({
        [&, row, selectedOnOpen] {
          HWND picker = VisiblePopup(kMacroPickerTitle);
          if (!picker) return false;
          HWND list = GetDlgItem(picker, kMacroPickerListId);
          if (selectedOnOpen) *selectedOnOpen = SendMessageW(list, LB_GETCURSEL, 0, 0);
          if (row >= 0) {
            SendMessageW(list, LB_SETCURSEL, row, 0);
            ClickAt(picker, P::kOk);
          } else {
            ClickAt(picker, P::kClose);
          }
          return true;
        },
    });
  };
  {
    Script script = pickRow(4, nullptr);
    ClickLabel(6);
    SendMessageW(*page, kFunctionChosenMessage, 132, 6);
  }
  EXPECT_EQ(Button(6).kind, 6u);
  EXPECT_EQ(Button(6).macroChoice, 5u);
  EXPECT_EQ(world.settings.Current().macroIds[6], 0x105u);
  EXPECT_EQ(page->LabelCaption(6), L"Macro 5");

  LRESULT selected = -2;
  {
    Script script = pickRow(-1, &selected);
    ClickLabel(6);
    SendMessageW(*page, kFunctionChosenMessage, 132, 6);
  }
  EXPECT_EQ(selected, 4);
  EXPECT_EQ(Button(6).macroChoice, 5u) << "a cancelled picker changed the macro";
  EXPECT_EQ(page->LabelCaption(6), L"Macro 5");
}

TEST_F(ButtonPageWindowTest, TheHotSpotOfTheLabelUnderTheCursorLightsWhileTheWindowIsInFront) {
  Open(FromWide(StageFolder()));
  auto pointAt = [&](int label) {
    RECT r{};
    GetWindowRect(page->Label(label), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The move as the system delivers it to the page, which then looks at the cursor on its next tick.
    SendMessageW(*page, WM_MOUSEMOVE, 0, 0);
    page->HoverTick();
  };
  auto lit = [&] {
    std::vector<int> on;
    for (int i = 0; i < 7; ++i)
      if (page->HotSpotLit(i)) on.push_back(i);
    return on;
  };
  SetForegroundWindow(TestStage());
  pointAt(3);
  EXPECT_EQ(lit(), std::vector<int>{3});
  pointAt(5);
  EXPECT_EQ(lit(), std::vector<int>{5});

  // Another window in front: the label under the cursor lights nothing, the lit one goes out.
  RegisterWindowClass();
  HWND other = CreateWindowExW(0, kWindowClass, L"other", WS_POPUP | WS_VISIBLE, 850, 700, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(other);
  const bool otherInFront = GetForegroundWindow() == other;
  pointAt(1);
  const std::vector<int> litBehind = lit();
  DestroyWindow(other);
  SetForegroundWindow(TestStage());
  ASSERT_TRUE(otherInFront);
  EXPECT_EQ(litBehind, std::vector<int>{});
}

// A resting pointer costs no wake-ups: the hover timer runs after a move until a tick finds nothing new,
// and never while the page cannot be seen.
TEST_F(ButtonPageWindowTest, TheHoverTimerRunsOnlyWhileThePointerMoves) {
  Open(FromWide(StageFolder()));
  page->FollowVisibility(true, true);
  SendMessageW(*page, WM_MOUSEMOVE, 0, 0);
  EXPECT_TRUE(page->HoverTimerRunning()) << "a move must start the tick";
  page->HoverTick();
  EXPECT_TRUE(page->HoverTimerRunning()) << "the tick that looked at the cursor keeps the period";
  page->HoverTick();
  EXPECT_FALSE(page->HoverTimerRunning()) << "nothing moved since the last tick: the timer stops";
  SendMessageW(*page, WM_MOUSEMOVE, 0, 0);
  EXPECT_TRUE(page->HoverTimerRunning());
  page->FollowVisibility(false, true);
  EXPECT_FALSE(page->HoverTimerRunning()) << "a hidden page keeps its timer";
  SendMessageW(*page, WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(page->HoverTimerRunning()) << "a move over a hidden page started the timer";
  page->FollowVisibility(true, true);
  EXPECT_TRUE(page->HoverTimerRunning()) << "the page shows again: the lit control is looked at once";
}

// Each look of a label drawn as its owner would be asked to: normal, under the cursor, pressed.
std::vector<std::vector<COLORREF>> LabelLooks(HWND page, HWND label) {
  RECT rect{};
  GetClientRect(label, &rect);
  auto draw = [&](UINT state) {
    Canvas canvas(rect.right, rect.bottom);
    RenderItem(page, label, state, canvas);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.bottom; ++y)
      for (int x = 0; x < rect.right; ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
  };
  std::vector<std::vector<COLORREF>> looks{draw(0)};
  SendMessageW(label, WM_MOUSEMOVE, 0, Point(5, 5));  // the cursor comes onto the label
  looks.push_back(draw(0));
  ReleaseCapture();
  looks.push_back(draw(ODS_SELECTED));
  return looks;
}

TEST_F(ButtonPageWindowTest, WithTheMenuLibraryALabelLooksClickable) {
  Open(FromWide(StageFolder()));
  ASSERT_TRUE(page->MenuLibraryLoaded());
  const auto looks = LabelLooks(*page, page->Label(2));
  EXPECT_NE(looks[1], looks[0]) << "no hover look";
  EXPECT_NE(looks[2], looks[0]) << "no pressed look";
}

TEST_F(ButtonPageWindowTest, WithoutTheMenuLibraryTheLabelsShowAndOpenNothing) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring empty = std::wstring(temp) + L"tarn-no-flyout\\";
  CreateDirectoryW(empty.c_str(), nullptr);
  // The missing library is said once, in a plain warning box like the missing key-hook library's.
  std::vector<std::wstring> warnings;
  Script script({
      [&] {
        HWND box = FindWindowW(nullptr, L"Warning");
        if (!box || !IsWindowVisible(box)) return false;
        wchar_t text[128] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 128);  // the message box's text
        warnings.emplace_back(text);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
      },
  });
  Open(FromWide(empty));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(warnings, std::vector<std::wstring>{L"Load Flyout.dll failed"});
  EXPECT_FALSE(page->MenuLibraryLoaded());
  EXPECT_EQ(page->LabelCaption(2), L"Label 2");
  // A label that opens nothing does not look as if it would: no hover, no pressed look.
  const auto looks = LabelLooks(*page, page->Label(2));
  EXPECT_EQ(looks[1], looks[0]) << "a hover look";
  EXPECT_EQ(looks[2], looks[0]) << "a pressed look";
  ClickLabel(2);
  PumpPending();
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(page->CurrentButton(), -1);
  page->CloseFunctionMenu();

  // The page goes: the dialogs it lent are cancelled, never run on a page that is gone.
  page->DestroyWindow();
  page.reset();
  EXPECT_FALSE(world.dialogs.RunComboKeyDialog().has_value());
  EXPECT_FALSE(world.dialogs.RunMacroPicker(0).has_value());
}

}  // namespace
}  // namespace tarn::win
