// The button page's windows: the page with its labels, hot spots and function menu, the combination-key
// dialog fed by the key-hook library, and the macro picker. The modal dialogs are driven by a script that
// runs inside their own message loop.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

#include "core/app/modal_count.h"
#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/layout/pages.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/memory_registry.h"
#include "core/platform/portable/portable_semaphores.h"
#include "core/settings/settings_store.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_shell.h"
#include "shared/us_keyboard_layout.h"
#include "virtual_mouse/virtual_mouse.h"
#include "win/buttons/button_page.h"
#include "win/buttons/combination_dialog.h"
#include "win/macros/macro_picker.h"
#include "win/platform/win_files.h"
#include "win/platform/win_foreground.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_text.h"
#include "win/shell/app_context.h"
#include "win/shell/app_messages.h"
#include "win/shell/hook_library.h"
#include "win/shell/win_dialogs.h"
#include "windows/key_input.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

LanguageTable Texts() {
  return LanguageTable::FromMap({{"str_ok", u"OK"},
                                 {"str_cancel", u"Cancel"},
                                 {"str_tips", u"Tips"},
                                 {"str_msg1", u"One button keeps the left click."},
                                 {"str_combo_title", u"Key combination"},
                                 {"str_combo_tips", u"Press the keys"},
                                 {"str_macro_list", u"Macros"},
                                 {"str_combokey", u"Key combination"},
                                 {"str_mac_def", u"Macros"},
                                 {"str_more", u"More"},
                                 {"str_base_fun", u"Office"},
                                 {"str_copy", u"Copy"},
                                 {"str_click", u"Left click"},
                                 {"str_menu", u"Right click"}});
}

// Steps run one per tick of a thread timer, so they also run inside a modal dialog's loop; a step
// returns true when it is done. When time is up the program's popups are closed, so a failing test
// ends instead of hanging.
class Script {
 public:
  using Step = std::function<bool()>;
  explicit Script(std::vector<Step> steps, DWORD limitMs = 6000)
      : steps_(std::move(steps)), deadline_(GetTickCount() + limitMs) {
    running_ = this;
    timer_ = SetTimer(nullptr, 0, 30, &Script::Tick);
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  ~Script() {
    KillTimer(nullptr, timer_);
    running_ = nullptr;
  }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* self = running_;
    if (!self || self->busy_) return;
    self->busy_ = true;
    if (self->next_ < self->steps_.size() && self->steps_[self->next_]()) ++self->next_;
    if (!self->Finished() && GetTickCount() > self->deadline_) {
      for (const wchar_t* title : kPopupTitles)
        if (HWND popup = FindWindowW(nullptr, title)) PostMessageW(popup, WM_CLOSE, 0, 0);
    }
    self->busy_ = false;
  }

  static inline Script* running_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  DWORD deadline_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
};

HWND VisiblePopup(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Clicks the control at the centre of rect (client coordinates of window), as its owner would hear it.
void ClickAt(HWND window, const layout::Rect& rect) {
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  HWND control = ChildWindowFromPoint(window, centre);
  ASSERT_NE(control, window);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}
void Click(HWND owner, HWND control) {
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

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
  CComboDlg dialog(TestStage(), language, hook.hooks, layout);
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
  CComboDlg dialog(TestStage(), language, hook.hooks, layout);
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
  CComboDlg dialog(TestStage(), language, missing, layout);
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
    CComboDlg dialog(TestStage(), language, hook.hooks, layout);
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

Bytes Record(std::uint32_t id, std::u16string name) {
  EventListModel list;
  list.rows.push_back(MakeKeyRow(kEventListPress, 0x41));
  return EncodeMacroRecord(*MacroStore::BuildMacroRecord(list, u"1", {std::move(name), id}));
}

namespace P = layout::macro_picker;

class MacroPickerTest : public ::testing::Test {
 protected:
  void SetUp() override { TestStage(); }
  void Store(int count, int first = 1) {
    for (int i = first; i < first + count; ++i)
      ASSERT_TRUE(macros.WriteMacro(Record(std::uint32_t(0x100 + i), u"Macro " + FromWide(std::to_wstring(i)))));
  }
  static std::vector<std::wstring> Rows(HWND list) {
    std::vector<std::wstring> rows;
    const int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t text[64] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }

  LanguageTable language = Texts();
  MemoryRegistry registry;
  RecordingDebugOutput debug;
  MacroStore macros{registry, debug};
};

TEST_F(MacroPickerTest, ListsTheMacrosAndSelectsThePreselectedRow) {
  Store(3);
  struct Case {
    std::uint32_t preselect;
    LRESULT selected;
  };
  for (const Case c : {Case{0, LB_ERR}, Case{1, 0}, Case{3, 2}, Case{9, LB_ERR}}) {
    CDlgMacro picker(TestStage(), language, macros);
    picker.preselect = c.preselect;
    std::vector<std::wstring> rows;
    LRESULT selected = -2;
    Script script({
        [&] { return VisiblePopup(kMacroPickerTitle) != nullptr; },
        [&] {
          rows = Rows(picker.List());
          selected = SendMessageW(picker.List(), LB_GETCURSEL, 0, 0);
          Click(picker, picker.CloseButton());
          return true;
        },
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Macro 1", L"Macro 2", L"Macro 3"}));
    EXPECT_EQ(selected, c.selected) << "preselect " << c.preselect;
    EXPECT_FALSE(picker.Chosen().has_value());
  }
}

TEST_F(MacroPickerTest, OkHandsOverTheSelectedRowOrNothing) {
  Store(3);
  struct Case {
    std::uint32_t preselect;
    int clickRow;  // -1: no click
    std::optional<MacroPick> expected;
  };
  const Case cases[] = {
      {2, -1, MacroPick{1, 0x102}},
      {0, 2, MacroPick{2, 0x103}},
      {0, -1, std::nullopt},  // OK without a selection: nothing chosen
  };
  for (const Case& c : cases) {
    Script script({
        [&] { return VisiblePopup(kMacroPickerTitle) != nullptr; },
        [&] {
          HWND picker = VisiblePopup(kMacroPickerTitle);
          HWND list = GetDlgItem(picker, kMacroPickerListId);
          if (c.clickRow >= 0) SendMessageW(list, LB_SETCURSEL, c.clickRow, 0);
          ClickAt(picker, P::kOk);
          return true;
        },
    });
    const auto pick = RunMacroPicker(TestStage(), language, macros, c.preselect);
    ASSERT_EQ(pick.has_value(), c.expected.has_value()) << "preselect " << c.preselect;
    if (pick) {
      EXPECT_EQ(pick->row, c.expected->row);
      EXPECT_EQ(pick->macroId, c.expected->macroId);
    }
  }
}

TEST_F(MacroPickerTest, ReloadsOnRequestAndADoubleClickNeitherRenamesNorAccepts) {
  Store(2);
  CDlgMacro picker(TestStage(), language, macros);
  LRESULT answer = 0;
  std::size_t rowsAfterReload = 0;
  bool editorOpened = true, openAfterDoubleClick = false;
  Script script({
      [&] { return VisiblePopup(kMacroPickerTitle) != nullptr; },
      [&] {
        Store(1, 3);
        answer = SendMessageW(picker, kPickerReloadMessage, 0, 0);
        rowsAfterReload = Rows(picker.List()).size();
        RECT row{};
        SendMessageW(picker.List(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        SendMessageW(picker.List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, row.top + 5));
        return true;
      },
      [&] {
        editorOpened = FindWindowExW(picker.List(), nullptr, L"EDIT", nullptr) != nullptr;
        openAfterDoubleClick = VisiblePopup(kMacroPickerTitle) != nullptr;
        PostMessageW(picker, WM_CLOSE, 0, 0);
        return true;
      },
  });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(rowsAfterReload, 3u);
  EXPECT_FALSE(editorOpened);
  EXPECT_TRUE(openAfterDoubleClick);
}

// The page as the main window holds it, over the ports of a test program.
class ButtonPageWindowTest : public ::testing::Test {
 protected:
  ButtonPageWindowTest() {
    LoadDefaults(settings.model, language);
    for (int i = 0; i < 7; ++i) settings.model.buttons[std::size_t(i)].label = u"Label " + FromWide(std::to_wstring(i));
  }
  void SetUp() override { SetForegroundWindow(TestStage()); }
  void TearDown() override {
    if (page) page->DestroyWindow();
    PumpPending();
  }
  void Open(const std::u16string& folder) {
    app.appDirectory = folder;
    page = std::make_unique<CButtonDlg>(services);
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
      ASSERT_TRUE(macros.WriteMacro(Record(std::uint32_t(0x100 + i), u"Macro " + FromWide(std::to_wstring(i)))));
  }
  ButtonAssignment& Button(int i) { return settings.model.buttons[std::size_t(i)]; }

  LanguageTable language = Texts();
  // Boxes and choosers counted as open, as the session counts them.
  ModalCount modal;
  SettingsState settings;
  HookLibrary hooks;  // not loaded: the dialogs get their keys as messages
  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  DevicePorts device{mouse, semaphores, mouse, {}, {}};
  FakeHidLibrary hid;
  MemoryRegistry registry;
  Win32Files files;
  Win32Notifications notifications;
  Win32PointerSettings pointer;
  Win32Foreground foreground;
  RecordingShell shell;
  UsKeyboardLayout keyboard;
  RecordingDebugOutput debug;
  AppContext app{FromWide(StageFolder()), language, settings, hooks, device, hid, registry, files,
                 notifications, clock, pointer, foreground, shell, keyboard, debug};
  MacroStore macros{registry, debug};
  Win32Dialogs dialogs{TestStage(), language};
  CountedDialogs countedDialogs{dialogs, modal};
  CountedNotifications countedNotifications{notifications, modal};
  PageServices services{app, macros, countedDialogs, countedNotifications, dialogs, [] {}};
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
        boxShown = modal.Open();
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
        dialogOpen = modal.Open();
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
  EXPECT_FALSE(modal.Open());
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
  EXPECT_EQ(settings.Current().macroIds[6], 0x105u);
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
  EXPECT_FALSE(dialogs.RunComboKeyDialog().has_value());
  EXPECT_FALSE(dialogs.RunMacroPicker(0).has_value());
}

}  // namespace
}  // namespace tarn::win
