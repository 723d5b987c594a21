// The macro page as a window: what its lists, edits and buttons show, and what reaches the registry when
// keys are recorded and events edited through it.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/modal_count.h"
#include "core/i18n/language_table.h"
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
#include "win/controls/control_messages.h"
#include "win/macros/macro_page.h"
#include "win/platform/win_files.h"
#include "win/platform/win_foreground.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_text.h"
#include "win/shell/app_context.h"
#include "win/shell/message_box.h"
#include "win/shell/win_dialogs.h"
#include "windows/components_stage.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

constexpr UINT kA = 'A', kB = 'B', kC = 'C';
constexpr LPARAM kUp = 0x80;
// Listed in the order of their sub-key names.
constexpr std::uint32_t kFirst = 0x00123456, kSecond = 0x00abcdef;

// Whether Harpin is passing keys on: its status call answers the previous state.
bool HookReporting() {
  // Null here means the hook library is not loaded in this process, which counts as not reporting.
  HMODULE harpin = GetModuleHandleW(L"Harpin.dll");
  if (!harpin) return false;
  auto status = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(harpin, "SetHookStatus")));
  // The first call sets the status to 0 and answers the old value. The second call puts that value
  // back, so probing leaves the hook as it was.
  const int previous = status(0, 0);
  status(previous, 0);
  return previous != 0;
}

struct Row {
  std::wstring text;
  std::uint32_t data;
  bool operator==(const Row&) const = default;
};
// Google Test finds PrintTo by argument lookup and uses it to print Row values in failure
// messages.
void PrintTo(const Row& row, std::ostream* out) {
  *out << std::string(row.text.begin(), row.text.end()) << "/" << std::hex << row.data;
}

// Each row pairs the shown text with the item data, read from the list in display order.
std::vector<Row> Rows(HWND list) {
  std::vector<Row> rows;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    rows.push_back({text, static_cast<std::uint32_t>(SendMessageW(list, LB_GETITEMDATA, i, 0))});
  }
  return rows;
}

int Selection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

class MacroPageWindow : public ::testing::Test {
 protected:
  // The page's first clock readings start from 5000 rather than zero.
  MacroPageWindow() {
    clock.Advance(5000);
    hooks.Load(StagedFile(L""));
  }
  // The GetSafeHwnd checks skip windows that were never opened or that a test already destroyed.
  // The page goes before its host window.
  ~MacroPageWindow() override {
    if (page.GetSafeHwnd()) page.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }

  // An ASSERT failing in this helper returns only from the helper. The test goes on with the macro
  // unstored.
  void Store(std::uint32_t id, std::u16string name, std::vector<EventRow> rows, std::u16string loop = u"1") {
    EventListModel list;
    list.rows = std::move(rows);
    // BuildMacroRecord encodes the rows, the loop text and the name/id pair into the record
    // WriteMacro stores.
    ASSERT_TRUE(store.WriteMacro(*MacroStore::BuildMacroRecord(list, loop, {std::move(name), id})));
  }
  // Two stored macros; the page opens on the second.
  void StoreTwo() {
    Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)}, u"3");
    Store(kSecond, u"Second", {MakeKeyRow(3, kB), MakeDelayRow(100), MakeKeyRow(2, kB)}, u"7");
  }
  void Open() {
    // The host and page are both 820 by 450, and the layout checks in the tests are measured
    // against that size.
    ASSERT_TRUE(host.Open(820, 450));
    ASSERT_TRUE(page.CreatePage(host, layout::Rect{0, 0, 820, 450}));
    page.ShowWindow(SW_SHOW);
    // Messages queued while the page is created and shown are handled here, before any test looks
    // at the controls.
    PumpPending();
  }
  void Click(MacroButton which) {
    // The click names its button only by handle, in the lParam of a BN_CLICKED command, with a
    // control id of 0.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(page.Button(which)));
  }
  // The clock moves first, so the page sees `after` milliseconds since the previous key. The
  // page's answer is returned: the tests expect 1 for a key taken and 0 for a dropped repeat.
  LRESULT Key(UINT key, LPARAM flags = 0, std::uint32_t after = 0) {
    clock.Advance(after);
    return SendMessageW(page, kKeyHookMessage, key, flags);
  }
  // The user picks a macro row with the mouse over it.
  void SelectMacro(int row) {
    // LB_SETCURSEL does not notify the parent, so the selection-change message the page handles is
    // sent by hand.
    SendMessageW(page.MacroList(), LB_SETCURSEL, row, 0);
    SendMessageW(page, ListSelChangeMessage, kMacroListId, row);
  }
  // Only the selection changes. The page reads it when a button is clicked later.
  void SelectEvent(int row) { SendMessageW(page.EventList(), LB_SETCURSEL, row, 0); }
  void Type(HWND edit, const wchar_t* text) { SetWindowTextW(edit, text); }
  // An empty vector means the store has no record for the id, which lets tests check that nothing
  // was stored.
  std::vector<std::uint32_t> Stored(std::uint32_t id) {
    std::vector<std::uint32_t> words;
    if (const auto record = store.ReadMacro(id))
      for (const MacroEvent& event : record->events) words.push_back(event.Word());
    return words;
  }
  // 0 stands for a missing record here.
  std::uint32_t StoredLoop(std::uint32_t id) {
    const auto record = store.ReadMacro(id);
    return record ? record->loopCount : 0;
  }
  std::wstring Caption(MacroButton which) {
    // If the handle is not wrapped by a CGDIBitmapBtn, "?" comes back, so the caption check fails
    // rather than crashing.
    auto* button = dynamic_cast<CGDIBitmapBtn*>(CWnd::FromHandle(page.Button(which)));
    return button ? button->Caption() : L"?";
  }
  // A double click on the row opens its name editor; the focus leaving it commits the name.
  void Rename(int row, const wchar_t* name) {
    RECT rect;
    // The cursor is put over the row before the double-click notification, where a real double
    // click would leave it.
    SendMessageW(page.MacroList(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    POINT at{rect.left + 20, rect.top + 5};
    ClientToScreen(page.MacroList(), &at);
    SetCursorPos(at.x, at.y);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(kMacroListId, LBN_DBLCLK), reinterpret_cast<LPARAM>(page.MacroList()));
    HWND editor = NameEditor();
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, name);
    SetFocus(page.EventList());
    PumpPending();
  }
  // FindWindowExW finds the editor as an Edit child of the macro list. It gives null when no
  // rename is open.
  HWND NameEditor() { return FindWindowExW(page.MacroList(), nullptr, L"Edit", nullptr); }
  // A key pressed and released on the focused window, through the message loop as typed keys come.
  static void PressKey(HWND window, UINT key) {
    // The scan code goes in bits 16 to 23 of lParam with a repeat count of 1. On the key-up, bits
    // 30 and 31 mark the key as previously down and being released.
    const LPARAM scan = LPARAM(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    // The messages are posted, not sent, so they pass through the message loop, where
    // pre-translation and character generation see them.
    PostMessageW(window, WM_KEYDOWN, key, scan | 1);
    PostMessageW(window, WM_KEYUP, key, scan | 0xC0000001);
  }

  // Fields are built in declaration order, and each one takes references to fields above it. The
  // page comes last, so it is destroyed first, while everything it uses still exists.
  MemoryRegistry registry;
  RecordingDebugOutput debug;
  MacroStore store{registry, debug};
  FakeClock clock;
  LanguageTable language = LanguageTable::FromMap(
      {{"str_macro_start", u"Record"}, {"str_macro_end", u"Stop"}, {"str_new_macro", u"New macro"},
       {"str_macro_msg1", u"Press a key"}, {"str_macro_msg2", u"Type a delay"}, {"str_macro_msg4", u"Change it"},
       {"str_macro_msg8", u"In use"}, {"str_ok", u"OK"}, {"str_macro_list", u"Macros"}});
  // Boxes and choosers counted as open, as the session counts them.
  ModalCount modal;
  SettingsState settings;
  HookLibrary hooks;
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  DevicePorts device{mouse, semaphores, mouse, nullptr, nullptr, nullptr};
  FakeHidLibrary hid;
  Win32Files files;
  Win32Notifications notifications;
  Win32PointerSettings pointer;
  Win32Foreground foreground;
  RecordingShell shell;
  UsKeyboardLayout keyboardLayout;
  FontSet fonts;
  AppContext context{FromWide(StageFolder()), language, fonts, settings, hooks, device,
                     hid, registry, files, notifications, clock, pointer, foreground, shell, keyboardLayout, debug};
  Win32Dialogs dialogs{nullptr, language, fonts};
  // The counted wrappers raise the modal count while their dialogs and notifications are open.
  CountedDialogs countedDialogs{dialogs, modal};
  CountedNotifications countedNotifications{notifications, modal};
  int changes = 0;
  // Every time the page reports changed macros to the other pages, this counter goes up, and the
  // tests compare it before and after.
  PageServices services{context, store, countedDialogs, countedNotifications, dialogs, [this] { ++changes; }};
  HostWindow host;
  CMacroDlg page{services};
};

TEST_F(MacroPageWindow, OpensOnTheLastMacroWithItsEventsAndTheEditorClosed) {
  StoreTwo();
  Open();
  // The rows follow the sub-key order of kFirst and kSecond, and the second row is selected.
  EXPECT_EQ(Rows(page.MacroList()), (std::vector<Row>{{L"First", kFirst}, {L"Second", kSecond}}));
  EXPECT_EQ(Selection(page.MacroList()), 1);
  EXPECT_EQ(Rows(page.EventList()),
            (std::vector<Row>{{L"B", 0x03000042}, {L"100  ms", 0x04000064}, {L"B", 0x02000042}}));
  EXPECT_EQ(Selection(page.EventList()), 2) << "the last loaded event is selected";
  EXPECT_EQ(TextOf(page.LoopEdit()), L"7");
  EXPECT_EQ(Caption(MacroButton::Record), L"Record");

  struct Case {
    const char* what;
    HWND window;
    bool visible;
  } cases[] = {
      {"loop edit", page.LoopEdit(), true},
      {"value edit", page.ValueEdit(), false},
      {"key choice", page.Button(MacroButton::KeyChoice), false},
      {"delay choice", page.Button(MacroButton::DelayChoice), false},
      {"OK", page.Button(MacroButton::Ok), false},
      {"upper panel", page.Button(MacroButton::UpperPanel), true},
      {"lower panel", page.Button(MacroButton::LowerPanel), true},
  };
  for (const Case& c : cases) EXPECT_EQ(Visible(c.window), c.visible) << c.what;
  RECT loop;
  GetWindowRect(page.LoopEdit(), &loop);
  // MapWindowPoints treats the RECT as two POINTs and turns screen coordinates into the page's
  // client coordinates.
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&loop), 2);
  EXPECT_EQ(loop.left, 645);
  EXPECT_EQ(loop.bottom, 145);
  // A limit of 5 characters keeps the typed loop count to at most 99999.
  EXPECT_EQ(SendMessageW(page.LoopEdit(), EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(MacroPageWindow, BrowsingMacrosRewritesNoRecord) {
  StoreTwo();
  // A record another program wrote with a loop count of 0: showing it must not change it.
  auto raw = EncodeMacroRecord(*store.ReadMacro(kFirst));
  // Per the comment above, these two bytes hold the loop count.
  raw[16] = raw[17] = 0;
  ASSERT_TRUE(store.WriteMacro(raw));
  Open();
  SelectMacro(0);
  EXPECT_EQ(TextOf(page.LoopEdit()), L"0");
  SelectMacro(1);
  SelectMacro(0);
  // Comparing the raw bytes catches any rewrite, including one that would store a corrected loop
  // count.
  EXPECT_EQ(store.ReadMacro(kFirst)->raw, raw);
}

TEST_F(MacroPageWindow, RecordingShowsKeysWithDelaysAndStoresThemOnStop) {
  StoreTwo();
  Open();
  SelectMacro(0);
  Click(MacroButton::Record);
  EXPECT_EQ(Caption(MacroButton::Record), L"Stop");
  // Recording turns on the hook library's key reporting, which HookReporting reads.
  EXPECT_TRUE(HookReporting());
  EXPECT_TRUE(Rows(page.EventList()).empty());
  for (MacroButton b : {MacroButton::NewMacro, MacroButton::DeleteMacro, MacroButton::InsertEvent,
                        MacroButton::DeleteEvent, MacroButton::ModifyEvent}) {
    EXPECT_FALSE(IsWindowEnabled(page.Button(b))) << int(b) << " is disabled while recording";
  }
  EXPECT_TRUE(IsWindowEnabled(page.Button(MacroButton::Record)));

  EXPECT_EQ(Key(kA), 1);
  EXPECT_EQ(Key(kA, 0, 30), 0) << "a held key repeats; the repeat is dropped";
  // The repeat was dropped, but its 30 ms still count: the delay shown before the release is 30 +
  // 90 = 120 ms, and 0x78 is 120.
  EXPECT_EQ(Key(kA, kUp, 90), 1);
  EXPECT_EQ(Key(kB, 0, 40), 1);
  EXPECT_EQ(Key(kB, kUp, 50), 1);
  const std::vector<Row> shown{{L"A", 0x03000041}, {L"120  ms", 0x04000078}, {L"A", 0x02000041},
                               {L"40  ms", 0x04000028}, {L"B", 0x03000042}, {L"50  ms", 0x04000032},
                               {L"B", 0x02000042}};
  EXPECT_EQ(Rows(page.EventList()), shown);
  // The seven rows are indexed 0 to 6, so the last key is row 6.
  EXPECT_EQ(Selection(page.EventList()), 6) << "the newest key is selected";
  EXPECT_TRUE(Stored(kFirst).size() == 2) << "nothing is stored before the recording stops";

  Click(MacroButton::Record);
  EXPECT_FALSE(HookReporting());
  EXPECT_EQ(Caption(MacroButton::Record), L"Record");
  EXPECT_TRUE(IsWindowEnabled(page.Button(MacroButton::NewMacro)));
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000041, 0xA0000078, 0xE0000041, 0xA0000028, 0xC0000042,
                                                        0xA0000032, 0xE0000042}));
  // The 3 comes from StoreTwo's loop text for the first macro.
  EXPECT_EQ(StoredLoop(kFirst), 3u) << "the loop edit's count";
  EXPECT_GE(changes, 1) << "the other pages hear of the changed macros";
}

TEST_F(MacroPageWindow, LeavingTheRecordedMacroOrThePageSavesTheRecording) {
  StoreTwo();
  Open();
  SelectMacro(0);
  // With no-delay checked, the 500 ms gap before the release adds no delay row.
  Click(MacroButton::NoDelay);
  Click(MacroButton::Record);
  Key(kC);
  Key(kC, kUp, 500);
  // Selecting another macro ends the recording and saves it to the macro it was made for.
  SelectMacro(1);
  EXPECT_FALSE(HookReporting());
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000043, 0xE0000043})) << "no delays: the box was checked";
  EXPECT_EQ(Rows(page.EventList()).size(), 3u) << "the second macro's events show";

  Click(MacroButton::Record);
  Key(kA, 0, 10);
  // StopRecording is called directly here, as the main window calls it when it switches pages.
  page.StopRecording();  // the main window switches pages
  EXPECT_FALSE(HookReporting());
  EXPECT_EQ(Stored(kSecond), (std::vector<std::uint32_t>{0xC0000041}));
  // A recording of a single press is stored with loop count 0xFFFE, not with the loop edit's
  // count.
  EXPECT_EQ(StoredLoop(kSecond), 0xFFFEu) << "a single key press";
  EXPECT_EQ(Caption(MacroButton::Record), L"Record");
}

// Record pressed while the editor captures a key: the editor closes, the keys are recorded, not captured,
// the editor's controls take no input until Stop, and Stop saves.
TEST_F(MacroPageWindow, RecordWhileAKeyIsCapturedRecordsTheKeys) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  Open();
  // No-delay is set so that the 20 ms gap before the release records no delay row.
  Click(MacroButton::NoDelay);
  SelectEvent(0);
  Click(MacroButton::InsertEvent);
  Click(MacroButton::KeyChoice);
  // At this point the value editor is open and waiting to capture a key.
  ASSERT_TRUE(Visible(page.ValueEdit()));
  Click(MacroButton::Record);
  EXPECT_FALSE(Visible(page.ValueEdit())) << "the editor stayed open";
  EXPECT_FALSE(Visible(page.Button(MacroButton::Ok)));
  EXPECT_TRUE(Visible(page.Button(MacroButton::UpperPanel)));
  for (HWND control : {page.ValueEdit(), page.Button(MacroButton::Ok), page.Button(MacroButton::KeyChoice),
                       page.Button(MacroButton::DelayChoice)}) {
    EXPECT_FALSE(IsWindowEnabled(control)) << "an editor control is enabled while recording";
  }
  Key(kB);
  Key(kB, kUp, 20);
  EXPECT_EQ(TextOf(page.ValueEdit()), L"") << "a recorded key went into the value edit";
  // Recording starts from an empty list, so the first macro's A rows are replaced by the two B
  // rows.
  EXPECT_EQ(Rows(page.EventList()), (std::vector<Row>{{L"B", 0x03000042}, {L"B", 0x02000042}}));
  Click(MacroButton::Record);
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000042, 0xE0000042}));
  EXPECT_TRUE(IsWindowEnabled(page.Button(MacroButton::Ok)));
  EXPECT_TRUE(IsWindowEnabled(page.ValueEdit()));

  // A key the hook posted before Stop that arrives after it is not recorded.
  Key(kA, 0, 5);
  // Once recording and capture have both ended, a late hook message changes neither the list nor
  // the store.
  EXPECT_EQ(Rows(page.EventList()).size(), 2u);
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000042, 0xE0000042}));
}

TEST_F(MacroPageWindow, TheKeyboardMovesTheSelectionWithTheMouseOverTheOldRow) {
  StoreTwo();
  Open();
  RECT second;
  SendMessageW(page.MacroList(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  POINT at{second.left + 20, second.top + 5};
  ClientToScreen(page.MacroList(), &at);
  // The cursor rests over the second row while the keyboard moves the selection to the first.
  SetCursorPos(at.x, at.y);
  SetFocus(page.MacroList());
  // The key goes straight to the list box, which moves its own selection. PumpPending then handles
  // what that posted.
  SendMessageW(page.MacroList(), WM_KEYDOWN, VK_UP, 0);
  PumpPending();
  ASSERT_EQ(Selection(page.MacroList()), 0);
  EXPECT_EQ(Rows(page.EventList()), (std::vector<Row>{{L"A", 0x03000041}, {L"A", 0x02000041}}))
      << "the selected macro's events show, wherever the mouse rests";
  SelectEvent(0);
  Click(MacroButton::DeleteEvent);
  // Of the first macro's press and release, deleting row 0 leaves only the release. The second
  // macro is left alone.
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xE0000041}));
  EXPECT_EQ(Stored(kSecond).size(), 3u) << "the other macro keeps its events";
}

TEST_F(MacroPageWindow, InsertingAKeyAndADelay) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  Open();
  // Row 1 is the release of A, so the new events go in ahead of it.
  SelectEvent(1);
  Click(MacroButton::InsertEvent);
  EXPECT_FALSE(Visible(page.Button(MacroButton::UpperPanel)));
  EXPECT_TRUE(Visible(page.Button(MacroButton::KeyChoice)));
  EXPECT_TRUE(Visible(page.Button(MacroButton::DelayChoice)));
  // Insert swaps the upper panel for the key/delay choice and leaves the lower panel showing.
  EXPECT_TRUE(Visible(page.Button(MacroButton::LowerPanel))) << "the value editor opens with a choice";

  Click(MacroButton::KeyChoice);
  EXPECT_TRUE(HookReporting());
  EXPECT_FALSE(Visible(page.Button(MacroButton::LowerPanel)));
  EXPECT_TRUE(Visible(page.ValueEdit()));
  EXPECT_TRUE(Visible(page.Button(MacroButton::Ok)));
  EXPECT_EQ(TextOf(page.ValueEdit()), L"");
  EXPECT_EQ(page.Model().hintText(), u"Press a key");
  Key(kB);
  EXPECT_EQ(TextOf(page.ValueEdit()), L"B") << "the captured key's name";
  Click(MacroButton::Ok);
  EXPECT_FALSE(HookReporting());
  // The captured key becomes a press and a release in front of the selected row. The selection
  // moves to the new release, row 2.
  EXPECT_EQ(Rows(page.EventList()),
            (std::vector<Row>{{L"A", 0x03000041}, {L"B", 0x03000042}, {L"B", 0x02000042}, {L"A", 0x02000041}}));
  EXPECT_EQ(Selection(page.EventList()), 2);
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000041, 0xC0000042, 0xE0000042, 0xE0000041}));
  struct Case {
    const char* what;
    HWND window;
    bool visible;
  } closed[] = {{"upper panel", page.Button(MacroButton::UpperPanel), true},
                {"lower panel", page.Button(MacroButton::LowerPanel), true},
                {"key choice", page.Button(MacroButton::KeyChoice), false},
                {"value edit", page.ValueEdit(), false},
                {"OK", page.Button(MacroButton::Ok), false}};
  for (const Case& c : closed) EXPECT_EQ(Visible(c.window), c.visible) << c.what << " after OK";

  // Row 2 is still selected, so the delay goes in at row 2, between the B press and release. 0x12C
  // is 300.
  Click(MacroButton::InsertEvent);
  Click(MacroButton::DelayChoice);
  EXPECT_EQ(GetFocus(), page.ValueEdit()) << "the delay is typed at once";
  EXPECT_FALSE(HookReporting());
  Type(page.ValueEdit(), L"300");
  Click(MacroButton::Ok);
  EXPECT_EQ(Rows(page.EventList())[2], (Row{L"300  ms", 0x0400012C}));
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000041, 0xC0000042, 0xA000012C, 0xE0000042, 0xE0000041}));
}

TEST_F(MacroPageWindow, ModifyingAndDeletingEvents) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeDelayRow(100), MakeKeyRow(2, kA)});
  Open();
  SelectEvent(0);
  Click(MacroButton::ModifyEvent);
  EXPECT_TRUE(HookReporting()) << "a key event takes the next key";
  EXPECT_EQ(GetFocus(), page.ValueEdit());
  Key(kC);
  Click(MacroButton::Ok);
  // Only the selected row changes. The matching release still names A, as the stored words below
  // show.
  EXPECT_EQ(Rows(page.EventList())[0], (Row{L"C", 0x03000043}));

  SelectEvent(1);
  Click(MacroButton::ModifyEvent);
  EXPECT_FALSE(HookReporting()) << "a delay is typed";
  Type(page.ValueEdit(), L"250");
  Click(MacroButton::Ok);
  // 0xFA is 250.
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000043, 0xA00000FA, 0xE0000041}));

  SelectEvent(1);
  Click(MacroButton::DeleteEvent);
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000043, 0xE0000041}));
  SelectEvent(0);
  Click(MacroButton::DeleteEvent);
  SelectEvent(0);
  Click(MacroButton::DeleteEvent);
  EXPECT_TRUE(Rows(page.EventList()).empty());
  // After the last row is deleted, the store keeps the previous record and does not write an empty
  // one.
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xE0000041})) << "an empty macro is never stored";
}

TEST_F(MacroPageWindow, LoopEditSavesAsTypedAndTheTimerBringsItIntoRange) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  Open();
  struct Case {
    const wchar_t* typed;
    std::uint32_t stored;
    const wchar_t* afterCheck;
  } cases[] = {{L"42", 42, L"42"}, {L"99999", 0xFFFD, L"65534"}, {L"0", 1, L"1"}, {L"", 1, L"1"}};
  for (const Case& c : cases) {
    Type(page.LoopEdit(), c.typed);
    EXPECT_EQ(StoredLoop(kFirst), c.stored) << "typed " << std::string(c.typed, c.typed + wcslen(c.typed));
    // The timer message is sent directly, so the correction runs without waiting for the real
    // timer.
    SendMessageW(page, WM_TIMER, kLoopCheckTimer, 0);
    EXPECT_EQ(TextOf(page.LoopEdit()), c.afterCheck);
    EXPECT_EQ(StoredLoop(kFirst), c.stored) << "the corrected text stores the same count";
  }
}

TEST_F(MacroPageWindow, NewMacroIsNamedInPlaceAndStoredWithItsFirstEvent) {
  StoreTwo();
  Open();
  Click(MacroButton::NoDelay);
  Click(MacroButton::NewMacro);
  ASSERT_EQ(Rows(page.MacroList()).size(), 3u);
  // The page picks the new macro's id, so it is read back from the row's item data.
  const std::uint32_t id = Rows(page.MacroList())[2].data;
  EXPECT_EQ(Rows(page.MacroList())[2].text, L"New macro");
  EXPECT_EQ(Selection(page.MacroList()), 2);
  EXPECT_TRUE(Rows(page.EventList()).empty());
  EXPECT_EQ(TextOf(page.LoopEdit()), L"1");
  EXPECT_FALSE(page.Model().noDelay()) << "a new macro starts with delays on";
  HWND editor = NameEditor();
  ASSERT_NE(editor, nullptr) << "the name editor opens on the new row";
  EXPECT_EQ(GetFocus(), editor);

  // The page's key filter is not the editor's: Space types a space, Enter commits the name.
  SetWindowTextW(editor, L"My keys");
  // The caret goes after the seventh character, the end of "My keys".
  SendMessageW(editor, EM_SETSEL, 7, 7);
  // Through the loop, the posted key-down becomes a WM_CHAR space, which reaches the editor before
  // the posted '2'.
  PressKey(editor, VK_SPACE);
  PumpPending();  // its character comes after it, as typing comes
  PostMessageW(editor, WM_CHAR, L'2', 0);
  PumpPending();
  EXPECT_EQ(TextOf(editor), L"My keys 2") << "Space typed no space";
  PressKey(editor, VK_RETURN);
  PumpPending();
  EXPECT_FALSE(IsWindow(editor)) << "Enter did not commit";
  EXPECT_EQ(Rows(page.MacroList())[2].text, L"My keys 2");
  EXPECT_EQ(GetFocus(), page.MacroList()) << "the keyboard goes on in the list";
  // A new macro that has only a name is not in the store until it gets its first event.
  EXPECT_FALSE(store.ReadMacro(id)) << "stored only with its first event";

  Click(MacroButton::Record);
  // No-delay is checked, so the two 10 ms gaps record no delay rows.
  Key(kB, 0, 10);
  Key(kB, kUp, 10);
  Click(MacroButton::Record);
  const auto record = store.ReadMacro(id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, u"My keys 2");

  const int before = changes;
  // Rename changes the first macro, which shows that the in-place editor works on stored macros as
  // well as on the new one.
  Rename(0, L"Renamed");
  EXPECT_EQ(store.ReadMacro(kFirst)->name, u"Renamed");
  EXPECT_GT(changes, before) << "the other pages show the new name";
}

TEST_F(MacroPageWindow, EscapeCancelsARenameAndTheKeyFilterHoldsOutsideTheEditor) {
  StoreTwo();
  Open();
  SendMessageW(page.MacroList(), LB_SETCURSEL, 0, 0);
  // The rename starts on the list itself, so this test does not depend on the cursor.
  ASSERT_TRUE(dynamic_cast<CListBoxEx*>(CWnd::FromHandle(page.MacroList()))->StartRename(0));
  HWND editor = NameEditor();
  ASSERT_NE(editor, nullptr);
  SetWindowTextW(editor, L"Gone");
  PressKey(editor, VK_ESCAPE);
  PumpPending();
  EXPECT_FALSE(IsWindow(editor)) << "Escape did not end the rename";
  EXPECT_EQ(Rows(page.MacroList())[0].text, L"First");
  EXPECT_EQ(store.ReadMacro(kFirst)->name, u"First");
  EXPECT_TRUE(IsWindow(page)) << "Escape closed the page";

  // Outside the editor the three keys still press nothing.
  SetFocus(page.Button(MacroButton::Record));
  // All three keys are posted to the focused Record button and are handled in the single pump
  // below.
  for (UINT key : {VK_SPACE, VK_RETURN, VK_ESCAPE}) PressKey(page.Button(MacroButton::Record), key);
  PumpPending();
  EXPECT_FALSE(page.Model().recording()) << "a key pressed the record button";
  EXPECT_TRUE(IsWindow(page));
}

// While a modal box runs, a thread timer finds it by its title and closes it.
struct BoxCloser {
  // Each test sets this callback and clears it once the modal call returns. It runs while the box
  // is still open.
  static inline std::function<void()> seen;
  // A thread timer with no window fires only while this thread pumps messages, here inside the
  // modal box's loop. Until the box appears, it keeps firing every 50 ms.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(nullptr, kInfoDlgTitle);
    if (!box) return;
    KillTimer(nullptr, timer);
    if (seen) seen();
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
};

TEST_F(MacroPageWindow, DeletingAMacroInUseIsRefusedWithABox) {
  StoreTwo();
  // A profile slot that refers to the second macro makes it in use, and the second macro is the
  // one selected when the page opens.
  settings.profiles.entries[3].macroIds[5] = kSecond;
  Open();
  bool openSeen = false;
  BoxCloser::seen = [&] { openSeen = modal.Open(); };
  SetTimer(nullptr, 0, 50, BoxCloser::Tick);
  Click(MacroButton::DeleteMacro);
  BoxCloser::seen = nullptr;
  EXPECT_TRUE(openSeen) << "the page tells the main window a box of its own is open";
  // The count falls back once the box closes.
  EXPECT_FALSE(modal.Open());
  EXPECT_EQ(Rows(page.MacroList()).size(), 2u);
  EXPECT_TRUE(store.ReadMacro(kSecond));
  EXPECT_TRUE(Rows(page.EventList()).empty()) << "the event list empties all the same";

  SelectMacro(0);
  const int before = changes;
  Click(MacroButton::DeleteMacro);
  EXPECT_EQ(Rows(page.MacroList()), (std::vector<Row>{{L"Second", kSecond}}));
  // Once the selected macro is deleted, nothing is selected.
  EXPECT_EQ(Selection(page.MacroList()), -1);
  EXPECT_FALSE(store.HasSubKey(kFirst));
  EXPECT_GT(changes, before);
  // Nothing is selected, so this press finds nothing to delete.
  Click(MacroButton::DeleteMacro);  // nothing selected: nothing happens
  EXPECT_EQ(Rows(page.MacroList()).size(), 1u);
}

// While the system's message box runs, a thread timer answers it.
struct WarningCloser {
  static inline std::function<void()> seen;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32770" is the window class of system dialog boxes, message boxes among them. IDOK answers
    // the box as its OK button would.
    HWND box = FindWindowW(L"#32770", L"Warning");
    if (!box) return;
    KillTimer(nullptr, timer);
    if (seen) seen();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
};

TEST_F(MacroPageWindow, ARenameThatCannotBeStoredIsReportedAndHoldsTheProgramOpen) {
  StoreTwo();
  Open();
  // From here on, every registry write fails, including the one the rename makes.
  registry.RefuseWrites(true);
  bool openSeen = false;
  std::wstring text;
  WarningCloser::seen = [&] {
    openSeen = modal.Open();
    HWND box = FindWindowW(L"#32770", L"Warning");
    wchar_t shown[64] = {};
    // This reads the message text from the box's static control while the box is still up.
    GetDlgItemTextW(box, 0xFFFF, shown, 64);
    text = shown;
  };
  SetTimer(nullptr, 0, 50, WarningCloser::Tick);
  Rename(0, L"Nope");
  WarningCloser::seen = nullptr;
  EXPECT_TRUE(openSeen) << "quitting waits for the box";
  EXPECT_EQ(text, L"      Rename Error     ");
  EXPECT_FALSE(modal.Open());
  // The list shows the name that was typed even though storing it failed.
  EXPECT_EQ(Rows(page.MacroList())[0].text, L"Nope") << "the list keeps the new text";
  registry.RefuseWrites(false);
  EXPECT_EQ(store.ReadMacro(kFirst)->name, u"First");
}

TEST_F(MacroPageWindow, KeysForTheWindowAreSwallowedAndClosingTheWindowStopsTheHook) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  Open();
  // Space on a focused button would press it.
  SetFocus(page.Button(MacroButton::Record));
  for (WPARAM key : {VK_SPACE, VK_RETURN, VK_ESCAPE, VK_F1}) {
    // Hand-built messages go through the pre-translation chain without being posted. A true result
    // means the key is swallowed before the button sees it.
    MSG down{page.Button(MacroButton::Record), WM_KEYDOWN, key, 0, 0, {}};
    MSG up{page.Button(MacroButton::Record), WM_KEYUP, key, 0, 0, {}};
    EXPECT_TRUE(PreTranslateChain(&down)) << key;
    EXPECT_TRUE(PreTranslateChain(&up)) << key;
  }

  SelectEvent(0);
  Click(MacroButton::InsertEvent);
  Click(MacroButton::KeyChoice);
  ASSERT_TRUE(HookReporting());
  // Destroying the page while it waits for a key turns the reporting off.
  page.DestroyWindow();
  EXPECT_FALSE(HookReporting());
}

TEST_F(MacroPageWindow, ARecordingUnderWayWhenThePageGoesIsKept) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  Open();
  Click(MacroButton::Record);
  Key(kB);
  page.DestroyWindow();  // the program quits from the tray menu
  EXPECT_FALSE(HookReporting());
  // The one key recorded before the page was destroyed is saved.
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000042}));
}

TEST_F(MacroPageWindow, AnOwnerLettingGoOfThePageRunsItsCleanUpWithoutDestroyingItFirst) {
  Store(kFirst, u"First", {MakeKeyRow(3, kA), MakeKeyRow(2, kA)});
  ASSERT_TRUE(host.Open(820, 450));
  WindowPtr<CMacroDlg> owned = MakeWindow<CMacroDlg>(services);
  ASSERT_TRUE(owned->CreatePage(host, layout::Rect{0, 0, 820, 450}));
  owned->ShowWindow(SW_SHOW);
  PumpPending();
  SendMessageW(*owned, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(owned->Button(MacroButton::Record)));
  SendMessageW(*owned, kKeyHookMessage, kB, 0);
  ASSERT_TRUE(HookReporting());
  // The handler fails the test if the window still exists when its object goes. The previous
  // handler is put back afterwards so other tests keep theirs.
  const WindowOrderReport previous =
      SetWindowOrderReport([](HWND) { ADD_FAILURE() << "a window outlived its object"; });
  // Releasing the owning pointer is the only teardown. The page's cleanup must stop the hook and
  // save the recording.
  owned.reset();  // as the main window lets its pages go when the program quits
  SetWindowOrderReport(previous);
  EXPECT_FALSE(HookReporting());
  EXPECT_EQ(Stored(kFirst), (std::vector<std::uint32_t>{0xC0000042}));
}

}  // namespace
}  // namespace tarn::win
