// The skinned message box and the progress dialog under Wine, driven by real window messages.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "core/app/modal_count.h"
#include "core/i18n/language_table.h"
#include "win/shell/message_box.h"
#include "win/shell/progress_dialog.h"
#include "win/shell/win_dialogs.h"
#include "windows/ui_test_support.h"

namespace {

// A language table holding only the keys these tests give the dialogs, so every label the dialogs
// show comes from here.
tarn::LanguageTable Texts() {
  return tarn::LanguageTable::FromMap({{"str_ok", u"OK"}, {"str_cancel", u"Cancel"}, {"str_tips", u"Tips"},
                                       {"str_probar_msg1", u"Writing the settings into the mouse..."}});
}

// While a modal box runs, a thread timer finds it by its title and acts on it.
struct BoxScript {
  // The action for the box currently running; each RunBox call replaces it, and it is static
  // because the timer callback gets no pointer of its own.
  static inline std::function<void(HWND)> act;
  // The top-left corners of the box's visible children, as "x,y" in the box's client coordinates
  // and in enumeration order; the tests compare these strings.
  static inline std::vector<std::wstring> buttonTexts;
  // Runs from the modal box's own message loop every 50 ms, and does nothing until a window with
  // the box's title exists.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(nullptr, tarn::win::kInfoDlgTitle);
    if (!box) return;
    // Killed before acting so each box is scripted once; the thread timer's id is the one SetTimer
    // returned.
    KillTimer(nullptr, timer);
    buttonTexts.clear();
    EnumChildWindows(
        box,
        [](HWND child, LPARAM) -> BOOL {
          RECT r;
          GetWindowRect(child, &r);
          // Turns both screen corners into client coordinates of the parent; for example, a button
          // at screen (540,427) in a box whose client area starts at (300,300) becomes "240,127".
          MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
          if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) buttonTexts.push_back(std::to_wstring(r.left) + L"," + std::to_wstring(r.top));
          return TRUE;
        },
        0);
    act(box);
  }
};

// The button of the box whose top-left corner is (x, y).
HWND ButtonAt(HWND box, int x, int y) {
  // Matches only an exact top-left corner in the box's client coordinates, and returns nullptr
  // when no child is there.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    if (r.left == x && r.top == y) return child;
  }
  return nullptr;
}

// Posted to the box itself with control id 0, so only the button handle in lParam tells which
// button was clicked.
void Click(HWND box, HWND button) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(button)); }

bool RunBox(tarn::InfoBoxMode mode, std::function<void(HWND)> act, bool* flagSeen = nullptr) {
  const auto language = Texts();
  // Shown as the program shows it: through its dialogs port, counted as open while it runs.
  tarn::win::FontSet fonts;
  tarn::win::Win32Dialogs dialogs(nullptr, language, fonts);
  tarn::ModalCount modal;
  tarn::CountedDialogs counted(dialogs, modal);
  // Records, at the moment the box is found, whether the modal count reports a dialog open; the
  // references stay valid because the box runs inside this call.
  BoxScript::act = [&, act](HWND box) {
    if (flagSeen) *flagSeen = modal.Open();
    act(box);
  };
  // Set before ShowInfoBox, which blocks until the box closes; a timer with no window is still
  // dispatched by the modal loop.
  SetTimer(nullptr, 0, 50, BoxScript::Tick);
  const bool ok = counted.ShowInfoBox(u"A message long enough to wrap onto a second line of the box", mode);
  EXPECT_FALSE(modal.Open()) << "the flag is cleared when the box closes";
  return ok;
}

TEST(InfoBox, ButtonsAndAnswers) {
  bool flagSeen = false;
  // With OkOnly the close button sits at (300,0) and OK at (240,127); with OkCancel, OK moves to
  // (178,127) and Cancel takes (245,127).
  EXPECT_TRUE(RunBox(tarn::InfoBoxMode::OkOnly, [](HWND box) { Click(box, ButtonAt(box, 240, 127)); }, &flagSeen));
  EXPECT_TRUE(flagSeen) << "the flag is set while the box is open";
  EXPECT_EQ(BoxScript::buttonTexts, (std::vector<std::wstring>{L"300,0", L"240,127"})) << "close and OK only";

  EXPECT_FALSE(RunBox(tarn::InfoBoxMode::OkOnly, [](HWND box) { Click(box, ButtonAt(box, 300, 0)); }))
      << "close answers like Cancel, also with one button";
  EXPECT_FALSE(RunBox(tarn::InfoBoxMode::OkCancel, [](HWND box) { Click(box, ButtonAt(box, 245, 127)); }));
  EXPECT_EQ(BoxScript::buttonTexts, (std::vector<std::wstring>{L"300,0", L"178,127", L"245,127"}));
  EXPECT_TRUE(RunBox(tarn::InfoBoxMode::OkCancel, [](HWND box) { Click(box, ButtonAt(box, 178, 127)); }));
}

TEST(InfoBox, KeysAnswerAndSpaceDoesNothing) {
  EXPECT_TRUE(RunBox(tarn::InfoBoxMode::OkCancel, [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0); }));
  EXPECT_FALSE(RunBox(tarn::InfoBoxMode::OkCancel, [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0); }));
  EXPECT_TRUE(RunBox(tarn::InfoBoxMode::OkCancel, [](HWND box) {
    HWND cancel = ButtonAt(box, 245, 127);
    PostMessageW(cancel, WM_KEYDOWN, VK_SPACE, 0);  // swallowed: would press Cancel
    PostMessageW(cancel, WM_KEYUP, VK_SPACE, 0);
    // The answer is true only if the space keystrokes left Cancel unpressed, so Enter still
    // reaches the box.
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
  }));
}

TEST(ProgressDialog, ValuesOutsideTheRangeShowAnEmptyBar) {
  const auto language = Texts();
  tarn::win::FontSet fonts;
  tarn::win::CProgressDlg dialog(nullptr, language, fonts, tarn::win::StageFolder());
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.ShowWindow(SW_SHOWNORMAL);
  EXPECT_EQ(FindWindowW(nullptr, tarn::win::kProgressDlgTitle), dialog.GetSafeHwnd());
  struct Case {
    int value;
    int expected;
  };
  HWND bar = GetWindow(dialog, GW_CHILD);
  ASSERT_NE(bar, nullptr);
  // The dialog keeps the raw value, but the bar shows 0 for any value outside 0..100, such as 101
  // or -1.
  for (const Case c : {Case{0, 0}, Case{50, 50}, Case{100, 100}, Case{101, 0}, Case{-1, 0}}) {
    dialog.SetProgress(c.value);
    EXPECT_EQ(dialog.value(), c.value);
    auto* control = static_cast<tarn::win::CPngHProgressBar*>(tarn::win::CWnd::FromHandle(bar));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->value, c.expected);
    if (c.expected == 100) {
      // A bar at 100 fills all 260 pixels.
      EXPECT_EQ(control->FillWidth(), 260) << "full at the maximum";
    }
    if (c.expected == 0) {
      EXPECT_EQ(control->FillWidth(), 0);
    }
  }
}

}  // namespace
