// The combination-key dialog: keys from the key-hook library light its modifiers and name its key, keys the
// desktop would act on are captured, and every way out but OK cancels and stops the hook.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "shared/us_keyboard_layout.h"
#include "win/buttons/combination_dialog.h"
#include "win/shell/hook_library.h"
#include "windows/buttons_test_support.h"
#include "windows/key_input.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

// The key-hook library of the stage folder, installed for one test and stopped afterwards.
class StagedHook {
 public:
  StagedHook() {
    loaded = hooks.Load(StageFolder()) == HookLibrary::LoadResult::Loaded;
    hooks.InstallHook();
    module_ = GetModuleHandleW((StageFolder() + L"Harpin.dll").c_str());
  }
  ~StagedHook() {
    if (auto remove = Find<int (*)()>("removehook")) remove();
  }
  // Switches the reporting off and tells whether it was on.
  bool TakeStatus() const {
    auto status = Find<int (*)(int, int)>("SetHookStatus");
    return status && status(0, 0) != 0;
  }

  HookLibrary hooks;
  bool loaded = false;

 private:
  template <class F>
  F Find(const char* name) const {
    return module_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }
  HMODULE module_ = nullptr;
};

namespace C = layout::combo_dialog;

class ComboDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { TestStage(); }
  LanguageTable language = Texts();
  UsKeyboardLayout layout;
};

TEST_F(ComboDialogTest, KeysFromTheHookLightTheModifierAndNameTheKey) {
  StagedHook hook;
  ASSERT_TRUE(hook.loaded);
  FontSet fonts;
  CComboDlg dialog(TestStage(), language, fonts, hook.hooks, layout);
  bool statusOn = false, ctrl = false, others = true;
  std::wstring keyText;
  Script script({
      [&] { return VisiblePopup(kComboDlgTitle) != nullptr; },
      [&] {
        InjectKeys({{VK_CONTROL, false}, {'C', false}, {'C', true}, {VK_CONTROL, true}});
        return true;
      },
      [&] { return dialog.IndicatorLit(ComboModifier::Ctrl) && dialog.State().lastKey() == 'C'; },
      [&] {
        ctrl = dialog.IndicatorLit(ComboModifier::Ctrl);
        others = dialog.IndicatorLit(ComboModifier::Alt) || dialog.IndicatorLit(ComboModifier::Shift) ||
                 dialog.IndicatorLit(ComboModifier::Win);
        keyText = dialog.KeyText();
        // Still reporting while open: this puts the status back as it was.
        statusOn = hook.TakeStatus();
        hook.hooks.SetHookStatus(true);
        Click(dialog, dialog.OkButton());
        return true;
      },
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(statusOn);
  EXPECT_TRUE(ctrl);
  EXPECT_FALSE(others);
  EXPECT_EQ(keyText, L"C");
  ASSERT_TRUE(dialog.Result().has_value());
  const ComboKeyData& data = *dialog.Result();
  EXPECT_EQ(data[0], 0x01);
  EXPECT_EQ(data[1], 0x43);
  EXPECT_EQ(ReadU32(data, 4), 0x00060100u);
  EXPECT_FALSE(hook.TakeStatus()) << "the hook still reports keys after OK";
}

// Keys the desktop would act on (Alt+F4 closes the window in front, the Windows key opens the Start menu)
// are the dialog's while it captures: it stays open and takes them as the combination.
TEST_F(ComboDialogTest, AltF4AndWindowsKeyCombinationsAreCapturedAndTheDialogStaysOpen) {
  StagedHook hook;
  ASSERT_TRUE(hook.loaded);
  FontSet fonts;
  CComboDlg dialog(TestStage(), language, fonts, hook.hooks, layout);
  bool inFront = false, openAfterAltF4 = false, altLit = false;
  int keyAfterAltF4 = 0;
  Script script(
      {
          [&] {
            HWND popup = VisiblePopup(kComboDlgTitle);
            if (!popup) return false;
            SetForegroundWindow(popup);
            inFront = GetForegroundWindow() == popup;
            return inFront;
          },
          [&] {
            InjectKeys({{VK_LMENU, false}, {VK_F4, false}, {VK_F4, true}, {VK_LMENU, true}});
            return true;
          },
          [&] { return dialog.State().lastKey() == VK_F4; },
          [ticks = 0]() mutable { return ++ticks > 8; },  // time for an Alt+F4 that got through to act
          [&] {
            openAfterAltF4 = VisiblePopup(kComboDlgTitle) != nullptr;
            altLit = dialog.IndicatorLit(ComboModifier::Alt);
            keyAfterAltF4 = dialog.State().lastKey();
            InjectKeys({{VK_LWIN, false}, {'R', false}, {'R', true}, {VK_LWIN, true}});
            return true;
          },
          [&] { return dialog.State().lastKey() == 'R' && dialog.IndicatorLit(ComboModifier::Win); },
          [&] {
            Click(dialog, dialog.OkButton());
            return true;
          },
      },
      10000);
  ASSERT_EQ(dialog.DoModal(), IDOK) << "the dialog was closed before OK";
  ASSERT_TRUE(inFront);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(openAfterAltF4);
  EXPECT_TRUE(altLit);
  EXPECT_EQ(keyAfterAltF4, VK_F4);
  ASSERT_TRUE(dialog.Result().has_value());
  const ComboKeyData& data = *dialog.Result();
  EXPECT_EQ(data[0], 0x0C);  // Alt and Win
  EXPECT_EQ(data[1], 'R');
  EXPECT_FALSE(hook.TakeStatus()) << "the hook still captures after OK";
}

TEST_F(ComboDialogTest, KeyboardNeverEndsItAndIndicatorsFollowClicks) {
  HookLibrary missing;  // without the library the keys come as messages only
  FontSet fonts;
  CComboDlg dialog(TestStage(), language, fonts, missing, layout);
  bool openAfterKeys = false, ctrlAfterClick = true, enterIsTheKey = false;
  Script script({
      [&] { return VisiblePopup(kComboDlgTitle) != nullptr; },
      [&] {
        // Enter, Escape and Space reach the window and its OK button: none of them ends the dialog.
        for (UINT key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
          for (HWND target : {dialog.GetSafeHwnd(), dialog.OkButton()}) {
            PostMessageW(target, WM_KEYDOWN, key, 0);
            PostMessageW(target, WM_KEYUP, key, 0);
          }
        }
        // The hook reports Enter: it becomes the key.
        PostMessageW(dialog, kKeyHookMessage, VK_RETURN, 0);
        return true;
      },
      [&] {
        openAfterKeys = VisiblePopup(kComboDlgTitle) != nullptr;
        enterIsTheKey = dialog.State().lastKey() == VK_RETURN;
        // Ctrl held, then its indicator clicked: off again. A release that follows puts it back on.
        SendMessageW(dialog, kKeyHookMessage, VK_LCONTROL, 0);
        Click(dialog, dialog.Indicator(ComboModifier::Ctrl));
        ctrlAfterClick = dialog.IndicatorLit(ComboModifier::Ctrl);
        Click(dialog, dialog.Indicator(ComboModifier::Shift));
        SendMessageW(dialog, kKeyHookMessage, 'A', 0);
        SendMessageW(dialog, kKeyHookMessage, 'B', 0x80);
        Click(dialog, dialog.OkButton());
        return true;
      },
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(openAfterKeys);
  EXPECT_TRUE(enterIsTheKey);
  EXPECT_FALSE(ctrlAfterClick);
  ASSERT_TRUE(dialog.Result().has_value());
  const ComboKeyData& data = *dialog.Result();
  EXPECT_EQ(data[0], 0x02);  // Shift, from its indicator
  EXPECT_EQ(data[1], 'B');   // the later key replaces the earlier one
  EXPECT_EQ(ReadU32(data, 4), 0x00050200u);
}

TEST_F(ComboDialogTest, EveryOtherWayOutCancelsAndStopsTheHook) {
  struct Case {
    const char* name;
    bool input;
    std::function<void(CComboDlg&)> leave;
  };
  const Case cases[] = {
      {"OK with nothing chosen", false, [](CComboDlg& d) { Click(d, d.OkButton()); }},
      {"close button", true, [](CComboDlg& d) { Click(d, d.CloseButton()); }},
      // The main window closes its popups by their titles when the mouse goes away.
      {"WM_CLOSE by title", true, [](CComboDlg&) { PostMessageW(FindWindowW(nullptr, kComboDlgTitle), WM_CLOSE, 0, 0); }},
  };
  StagedHook hook;
  ASSERT_TRUE(hook.loaded);
  for (const Case& c : cases) {
    FontSet fonts;
    CComboDlg dialog(TestStage(), language, fonts, hook.hooks, layout);
    Script script({
        [&] { return VisiblePopup(kComboDlgTitle) != nullptr; },
        [&] {
          if (c.input) SendMessageW(dialog, kKeyHookMessage, 'X', 0);
          c.leave(dialog);
          return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
    EXPECT_FALSE(dialog.Result().has_value()) << c.name;
    EXPECT_FALSE(hook.TakeStatus()) << c.name << ": the hook still reports keys";
  }
}

}  // namespace
}  // namespace tarn::win
