// The macro picker: it lists the stored macros, preselects a row, hands over the chosen one on OK and
// reloads on request. Driven by a script inside its own message loop.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "shared/recording_debug_output.h"
#include "win/macros/macro_picker.h"
#include "win/platform/win_text.h"
#include "windows/buttons_test_support.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

namespace P = layout::macro_picker;

class MacroPickerTest : public ::testing::Test {
 protected:
  void SetUp() override { TestStage(); }
  // Writes `count` macros numbered from `first`, each with id 0x100 plus its number and the name
  // "Macro <number>": Store(2) followed by Store(1, 3) leaves Macro 1 to 3 with ids 0x101 to
  // 0x103.
  void Store(int count, int first = 1) {
    for (int i = first; i < first + count; ++i)
      ASSERT_TRUE(macros.WriteMacro(Record(std::uint32_t(0x100 + i), u"Macro " + FromWide(std::to_wstring(i)))));
  }
  // Reads every row's text in list order through LB_GETCOUNT and LB_GETTEXT, into a fixed
  // 64-character buffer per row.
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
  FontSet fonts;
  MemoryRegistry registry;
  RecordingDebugOutput debug;
  // Declared after registry and debug, so both are constructed before the store that takes them;
  // members are built in declaration order.
  MacroStore macros{registry, debug};
};

TEST_F(MacroPickerTest, ListsTheMacrosAndSelectsThePreselectedRow) {
  Store(3);
  struct Case {
    std::uint32_t preselect;
    LRESULT selected;
  };
  // The preselect number counts rows from 1: 1 selects row 0 and 3 selects row 2 of the three
  // macros, while 0 and 9, which name no row, leave LB_GETCURSEL answering LB_ERR.
  for (const Case c : {Case{0, LB_ERR}, Case{1, 0}, Case{3, 2}, Case{9, LB_ERR}}) {
    CDlgMacro picker(TestStage(), language, fonts, macros);
    picker.preselect = c.preselect;
    std::vector<std::wstring> rows;
    // Starts at -2, which is neither LB_ERR nor a row, so a value never read by the script fails
    // every case.
    LRESULT selected = -2;
    // The script runs inside the picker's own modal loop: the first step waits for the popup to
    // show, and the second reads the list and then closes the dialog.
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
    // Closing through the close button ends with IDCANCEL and hands over no macro, whatever was
    // preselected.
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
  // Preselect 2 with no click gives row 1, macro 0x102; a click on row 2 gives macro 0x103 (0x100
  // + 3), which replaces the preselection of 0.
  const Case cases[] = {
      {2, -1, MacroPick{1, 0x102}},
      {0, 2, MacroPick{2, 0x103}},
      {0, -1, std::nullopt},  // OK without a selection: nothing chosen
  };
  for (const Case& c : cases) {
    Script script({
        [&] { return VisiblePopup(kMacroPickerTitle) != nullptr; },
        [&] {
          // RunMacroPicker builds its dialog internally, so the script finds it by title and finds
          // the list by its control id.
          HWND picker = VisiblePopup(kMacroPickerTitle);
          HWND list = GetDlgItem(picker, kMacroPickerListId);
          if (c.clickRow >= 0) SendMessageW(list, LB_SETCURSEL, c.clickRow, 0);
          ClickAt(picker, P::kOk);
          return true;
        },
    });
    const auto pick = RunMacroPicker(TestStage(), language, fonts, macros, c.preselect);
    ASSERT_EQ(pick.has_value(), c.expected.has_value()) << "preselect " << c.preselect;
    if (pick) {
      EXPECT_EQ(pick->row, c.expected->row);
      EXPECT_EQ(pick->macroId, c.expected->macroId);
    }
  }
}

TEST_F(MacroPickerTest, ReloadsOnRequestAndADoubleClickNeitherRenamesNorAccepts) {
  Store(2);
  CDlgMacro picker(TestStage(), language, fonts, macros);
  LRESULT answer = 0;
  std::size_t rowsAfterReload = 0;
  bool editorOpened = true, openAfterDoubleClick = false;
  Script script({
      [&] { return VisiblePopup(kMacroPickerTitle) != nullptr; },
      [&] {
        // A third macro is stored while the picker is open; the reload message answers 1 and the
        // list grows to 3 rows.
        Store(1, 3);
        answer = SendMessageW(picker, kPickerReloadMessage, 0, 0);
        rowsAfterReload = Rows(picker.List()).size();
        RECT row{};
        // The mouse messages land 5 pixels inside row 0's top-left corner, in the order Windows
        // sends for a double click: down, up, double-click, up.
        SendMessageW(picker.List(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        SendMessageW(picker.List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 5));
        SendMessageW(picker.List(), WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, row.top + 5));
        return true;
      },
      [&] {
        // Checked in a later step, so anything the double click posted has been handled first; an
        // EDIT child inside the list would be an in-place editor.
        editorOpened = FindWindowExW(picker.List(), nullptr, L"EDIT", nullptr) != nullptr;
        openAfterDoubleClick = VisiblePopup(kMacroPickerTitle) != nullptr;
        // Posted rather than sent, so the close is handled by the modal loop, which then returns
        // IDCANCEL.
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

}  // namespace
}  // namespace tarn::win
