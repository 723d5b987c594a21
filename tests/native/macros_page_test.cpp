// The macro page's logic: recording with delays, repeats and limits, new and deleted macros, editing
// events, loops and names, and who hears of each change.

#include <gtest/gtest.h>

#include "core/i18n/language_table.h"
#include "core/macros/macro_page.h"
#include "core/platform/key_hook_port.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_model.h"
#include "native/scripted_dialogs.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_notifications.h"

namespace {

// Test double for the hook port. It logs every call in order, so a test can check the receive, on
// and off sequence. It also keeps the last status in `on`, so a test can ask whether keys are
// being captured right now.
class RecordingHook final : public tarn::KeyHookPort {
 public:
  void SetReceiveWindow() override { calls.push_back("receive"); }
  void SetHookStatus(bool on) override {
    calls.push_back(on ? "on" : "off");
    this->on = on;
  }
  std::vector<std::string> calls;
  bool on = false;
};

// kA and kB are the key codes given to KeyHooked, and a capture of kB shows as "B" in the value
// edit. kRelease is the flags value that marks a key as released; flags of 0 mean a press.
constexpr std::uint32_t kA = 0x41, kB = 0x42, kRelease = 0x80;

// The page with its ports; a fixture of its own for the tests that need a fresh page per case.
struct MacroPageWorld {
  // The clock is advanced before the page is used, so the tick count does not start at zero.
  MacroPageWorld() { clock.Advance(1000); }

  // Builds the encoded bytes of a macro with loop text "1". BuildMacroRecord gives no record for
  // an empty list, and its result is dereferenced here without a check, so `rows` must not be
  // empty.
  tarn::Bytes Record(std::uint32_t id, std::u16string name, std::initializer_list<tarn::EventRow> rows) {
    tarn::EventListModel list;
    list.rows = rows;
    return tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(list, u"1", {std::move(name), id}));
  }
  // Writes a macro holding a press and then a release of kA. Its event list items read back as
  // 0x03000041 and 0x02000041.
  void Stored(std::uint32_t id, std::u16string name) {
    store.WriteMacro(Record(id, std::move(name), {tarn::MakeKeyRow(3, kA), tarn::MakeKeyRow(2, kA)}));
  }
  // Returns the word of each stored event, which is the registry form and not the list's item
  // data: a press of kA is 0xC0000041. The read result is dereferenced, so the macro must be
  // stored.
  std::vector<std::uint32_t> StoredEvents(std::uint32_t id) {
    std::vector<std::uint32_t> words;
    const auto record = store.ReadMacro(id);
    for (const auto& event : record->events) words.push_back(event.Word());
    return words;
  }
  // Returns each visible row's item data, with the code in the top byte and the key or delay below
  // it. For example, MakeKeyRow(3, kB) gives 0x03000042.
  std::vector<std::uint32_t> Items() {
    std::vector<std::uint32_t> items;
    for (const auto& row : page.events().rows) items.push_back(row.ItemData());
    return items;
  }
  // Moves the fake clock forward `after` ms before the key reaches the page, so the gap is what a
  // recording with delays stores as a delay row. For example, 120 becomes 0x04000078.
  void Key(std::uint32_t vk, std::uint32_t flags = 0, std::uint32_t after = 0) {
    clock.Advance(after);
    page.KeyHooked(vk, flags);
  }

  tarn::MemoryRegistry registry;
  tarn::RecordingDebugOutput debug;
  tarn::MacroStore store{registry, debug};
  tarn::ProfileTable profiles;
  tarn::LanguageTable language = tarn::LanguageTable::FromMap(
      {{"str_new_macro", u"New macro"}, {"str_macro_msg8", u"The macro is in use."}, {"str_macro_msg1", u"Press a key"},
       {"str_macro_msg2", u"Type a delay"}, {"str_macro_msg4", u"Change it"}});
  tarn::FakeClock clock;
  RecordingHook hook;
  tarn::testing::ScriptedDialogs dialogs;
  tarn::RecordingNotifications notifications;
  tarn::RecordedKeyMemory lastKey;
  // Declared after every port it takes, so members are built in declaration order and each port
  // already exists when the page is constructed.
  tarn::MacroPage page{store, profiles, language, clock, hook, dialogs, notifications, lastKey};
};

// Shares one page per test. The tests that need a fresh page for each case build their own
// MacroPageWorld inside the loop.
class MacroPageTest : public ::testing::Test, protected MacroPageWorld {};

// Open lists both macros, selects the last one (row 1, id 0x20) and loads only that macro's single
// press of kB.
TEST_F(MacroPageTest, OpensOnTheLastMacro) {
  Stored(0x10, u"First");
  store.WriteMacro(Record(0x20, u"Second", {tarn::MakeKeyRow(3, kB)}));
  page.Open();
  ASSERT_EQ(page.macros().rows.size(), 2u);
  EXPECT_EQ(page.macros().selection, 1);
  EXPECT_EQ(page.currentRow(), 1);
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000042}));
  EXPECT_EQ(page.loopText(), u"1");
}

// Traced timeline: the press of A gives 0x03000041. The release 120 ms later adds a delay row of
// 0x78 = 120, then the release row. The press 30 ms after that adds a delay of 0x1E = 30, then the
// press. The stored words carry the same values with the press, delay and release codes 0xC, 0xA
// and 0xE in the top bits.
TEST_F(MacroPageTest, RecordingWithDelaysRepeatFilterAndLimit) {
  Stored(0x10, u"First");
  page.Open();
  page.RecordClicked();
  EXPECT_TRUE(page.recording());
  EXPECT_FALSE(page.buttonsEnabled());
  EXPECT_EQ(page.recordCaptionKey(), "str_macro_end");
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"receive", "on"}));
  EXPECT_TRUE(page.events().rows.empty());

  Key(kA, 0, 0);
  // A second press with no release between returns 0 and adds no row.
  EXPECT_EQ(page.KeyHooked(kA, 0), 0) << "a held key repeats its press";
  Key(kA, kRelease, 120);
  Key(kA, 0, 30);  // pressed again after its release
  page.RecordClicked();
  EXPECT_FALSE(page.recording());
  EXPECT_EQ(hook.calls.back(), "off");
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000041, 0x04000078, 0x02000041, 0x0400001E, 0x03000041}));
  EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{0xC0000041, 0xA0000078, 0xE0000041, 0xA000001E, 0xC0000041}));

  // The 160th key and those after it are ignored; the recording stays on.
  page.NoDelayClicked();
  // Starting again with no delay ticked replaces the earlier rows, so only key rows are added. The
  // loop sends B press, A press, B release, A release, and repeats.
  page.RecordClicked();
  for (int i = 0; i < 200; ++i) Key(i % 2 ? kA : kB, (i / 2) % 2 ? kRelease : 0);
  EXPECT_TRUE(page.recording());
  // 159 rows are kept out of 200 keys, while recording is still on.
  EXPECT_EQ(page.events().rows.size(), 159u);
}

// Changing the selection ends the recording first. It saves the kB press into 0x20, the macro
// being recorded, and only then loads row 0's events.
TEST_F(MacroPageTest, SelectingAnotherMacroWhileRecordingSavesIntoTheRecordedOne) {
  Stored(0x10, u"First");
  Stored(0x20, u"Second");
  page.Open();  // row 1 selected
  page.RecordClicked();
  Key(kB);
  page.MacroSelectionChanged(0);
  EXPECT_FALSE(page.recording());
  EXPECT_EQ(StoredEvents(0x20), (std::vector<std::uint32_t>{0xC0000042}));
  EXPECT_EQ(page.currentRow(), 0);
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000041, 0x02000041}));
}

TEST_F(MacroPageTest, NewAndDeleteMacros) {
  Stored(0x10, u"Used");
  // Profile 3's slot 2 points at 0x10, which makes the macro in use, so DeleteMacro later refuses
  // it.
  profiles.entries[3].macroIds[2] = 0x10;
  page.Open();
  // Sets the tick count to exactly 0x1000020, whatever it was before.
  clock.Advance(0x1000000 + 0x20 - clock.TickCount());  // the tick count wraps onto a stored id
  // Written after Open, so the page does not list it, but its stored id still keeps the new macro
  // from taking 0x20.
  Stored(0x20, u"Taken");
  page.MacroSelectionChanged(0);
  const auto row = page.NewMacro();
  ASSERT_EQ(row, 1) << "appended after the listed macro";
  EXPECT_EQ(page.macros().rows[1].name, u"New macro");
  EXPECT_EQ(page.macros().rows[1].macroId, 0x21u) << "the id of a stored macro is never reused";
  EXPECT_TRUE(page.events().rows.empty());
  EXPECT_FALSE(store.ReadMacro(0x21)) << "stored only with its first event";

  page.MacroSelectionChanged(0);
  page.DeleteMacro();
  EXPECT_EQ(dialogs.infoBoxes, (std::vector<std::u16string>{u"The macro is in use."}));
  EXPECT_TRUE(store.ReadMacro(0x10));
  EXPECT_TRUE(page.events().rows.empty()) << "the event list empties even when refused";

  page.MacroSelectionChanged(1);
  page.DeleteMacro();
  EXPECT_EQ(page.macros().rows.size(), 1u);

  while (page.macros().rows.size() < 101) page.NewMacro();
  EXPECT_EQ(page.NewMacro(), std::nullopt);
  EXPECT_EQ(page.macros().rows.size(), 101u);
}

// After row 0 is deleted, the second macro sits in row 0. Selecting it must load 0x20's events,
// and an edit must save into 0x20, not into the deleted id.
TEST_F(MacroPageTest, TheMacroThatMovesUpIntoADeletedRowLoadsWhenSelected) {
  Stored(0x10, u"First");
  store.WriteMacro(Record(0x20, u"Second", {tarn::MakeKeyRow(3, kB)}));
  page.Open();
  page.MacroSelectionChanged(0);
  page.DeleteMacro();
  page.MacroSelectionChanged(0);  // the second macro, now in row 0
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000042}));
  // ModifyEvent on a key row starts a key capture. KeyHooked then replaces the key with kA, and OK
  // saves the edit.
  page.ModifyEvent();
  page.KeyHooked(kA, 0);
  page.OkClicked();
  EXPECT_EQ(StoredEvents(0x20), (std::vector<std::uint32_t>{0xC0000041})) << "its own events, edited";
}

TEST_F(MacroPageTest, InsertAndModifyEvents) {
  store.WriteMacro(Record(0x10, u"M", {tarn::MakeKeyRow(3, kA), tarn::MakeDelayRow(100), tarn::MakeKeyRow(2, kA)}));
  page.Open();

  // A delay inserted under a delay grows it.
  page.EventSelected(2);
  // The new event goes above the selected release, next to the 100 ms delay. The two merge into
  // one delay of 100 + 300 = 400 (0x190), and the selection lands on that row.
  page.InsertEvent();
  EXPECT_FALSE(page.editor().upperPanel);
  page.DelayChoiceClicked();
  EXPECT_EQ(page.hintText(), u"Type a delay");
  page.ValueEdited(u"300");
  page.OkClicked();
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000041, 0x04000190, 0x02000041}));
  EXPECT_EQ(page.events().selection, 1);
  // After OK, the editor returns to its default view.
  EXPECT_EQ(page.editor(), tarn::MacroEditorView{});
  EXPECT_EQ(StoredEvents(0x10)[1], 0xA0000190u);

  // A key inserted above row 0: press and release at rows 0 and 1.
  page.EventSelected(0);
  // A key insert adds both a press and a release, and the selection moves to row 1, the release.
  page.InsertEvent();
  page.KeyChoiceClicked();
  EXPECT_TRUE(hook.on);
  page.KeyHooked(kB, 0);
  EXPECT_EQ(page.editor().valueText, u"B");
  page.OkClicked();
  EXPECT_FALSE(hook.on);
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000042, 0x02000042, 0x03000041, 0x04000190, 0x02000041}));
  EXPECT_EQ(page.events().selection, 1);

  // A delay above row 0 does nothing.
  page.EventSelected(0);
  page.InsertEvent();
  page.DelayChoiceClicked();
  page.ValueEdited(u"50");
  page.OkClicked();
  EXPECT_EQ(page.events().rows.size(), 5u);

  // Modify a delay, then a key.
  page.EventSelected(3);
  page.ModifyEvent();
  EXPECT_FALSE(hook.on);
  page.ValueEdited(u"99999");
  page.OkClicked();
  EXPECT_EQ(page.events().rows[3].value, 99999u);
  page.EventSelected(4);
  page.ModifyEvent();
  EXPECT_TRUE(hook.on);
  // The capture takes only the new key code, 0x43. Whether the row is a press or a release comes
  // from the row being modified.
  page.KeyHooked(0x43, kRelease);
  page.OkClicked();
  EXPECT_EQ(page.events().rows[4].ItemData(), 0x02000043u) << "the code stays a release";
}

// Record pressed while a key is being captured (after Insert, key or Modify on a key event): the editor
// closes and the capture ends first, so the keys are recorded and Stop saves them.
TEST_F(MacroPageTest, RecordDuringAKeyCaptureClosesTheEditorFirst) {
  // Each entry starts a key capture on row 0, the press of kA, in a different way.
  const std::vector<std::pair<const char*, void (*)(tarn::MacroPage&)>> captures = {
      {"insert key", [](tarn::MacroPage& p) { p.InsertEvent(); p.KeyChoiceClicked(); }},
      {"modify key", [](tarn::MacroPage& p) { p.ModifyEvent(); }},
  };
  // Each case gets a fresh world, because it leaves the page in its own state.
  for (const auto& [name, capture] : captures) {
    MacroPageWorld t;
    t.Stored(0x10, u"M");
    t.page.Open();
    t.page.EventSelected(0);
    capture(t.page);
    ASSERT_TRUE(t.hook.on) << name;
    t.page.RecordClicked();
    EXPECT_TRUE(t.page.recording()) << name;
    EXPECT_EQ(t.page.editor(), tarn::MacroEditorView{}) << name << ": the editor is closed";
    EXPECT_EQ(t.page.hintText(), u"") << name;
    EXPECT_TRUE(t.hook.on) << name;

    // With no delay, the B press and release are recorded as two rows and no delay row sits
    // between them.
    t.page.NoDelayClicked();
    t.Key(kB);
    t.Key(kB, kRelease);
    EXPECT_EQ(t.page.editor().valueText, u"") << name << ": no key went into the value edit";
    // The editor takes no input while recording: its choices and OK change nothing, the hook stays on.
    t.page.KeyChoiceClicked();
    t.page.DelayChoiceClicked();
    t.page.OkClicked();
    EXPECT_EQ(t.page.editor(), tarn::MacroEditorView{}) << name;
    EXPECT_TRUE(t.hook.on) << name;
    EXPECT_FALSE(t.page.editorEnabled()) << name;
    t.page.RecordClicked();
    EXPECT_TRUE(t.page.editorEnabled()) << name;
    EXPECT_EQ(t.Items(), (std::vector<std::uint32_t>{0x03000042, 0x02000042})) << name;
    EXPECT_EQ(t.StoredEvents(0x10), (std::vector<std::uint32_t>{0xC0000042, 0xE0000042})) << name << ": Stop saved";
  }
}

// A key the hook library posted just before Stop (or before the page was left) arrives after it.
TEST_F(MacroPageTest, KeysArrivingAfterTheRecordingStoppedAreNotRecorded) {
  // Runs once stopping with the Record button and once through StopRecording, the call made when
  // the main window switches pages.
  for (const bool leftThePage : {false, true}) {
    MacroPageWorld t;
    t.Stored(0x10, u"M");
    t.page.Open();
    t.page.RecordClicked();
    t.Key(kA);
    if (leftThePage) t.page.StopRecording();
    else t.page.RecordClicked();
    // Snapshot taken right after the stop. The late release of A and the press of B must change
    // neither the list nor the store.
    const std::vector<std::uint32_t> stored = t.StoredEvents(0x10);
    t.Key(kA, kRelease, 5);
    t.Key(kB, 0, 5);
    EXPECT_EQ(t.Items(), (std::vector<std::uint32_t>{0x03000041})) << leftThePage;
    EXPECT_EQ(t.StoredEvents(0x10), stored) << leftThePage;
    EXPECT_EQ(stored, (std::vector<std::uint32_t>{0xC0000041})) << leftThePage;
  }
}

// Deleting the first event saves what remains, the release of kA. Deleting the last event leaves
// the list empty, but the store keeps the previous record, since an empty list builds no record.
TEST_F(MacroPageTest, DeletingTheLastEventKeepsTheRecord) {
  store.WriteMacro(Record(0x10, u"M", {tarn::MakeKeyRow(3, kA), tarn::MakeKeyRow(2, kA)}));
  page.Open();
  page.EventSelected(0);
  page.DeleteEvent();
  EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{0xE0000041}));
  page.EventSelected(0);
  page.DeleteEvent();
  EXPECT_TRUE(page.events().rows.empty());
  EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{0xE0000041}));
  page.DeleteEvent();  // nothing selected
}

TEST_F(MacroPageTest, LoopEditAndRename) {
  Stored(0x10, u"Old");
  page.Open();
  page.LoopEdited(u"99999");
  // The stored loop count is capped at 65533. The edit check, however, offers "65534" as the
  // corrected text.
  EXPECT_EQ(store.ReadMacro(0x10)->loopCount, 65533u);
  EXPECT_EQ(page.CheckLoopEdit(), u"65534");
  // CheckLoopEdit returns the text the edit should show, or nullopt when the typed text can stand.
  // Zero, empty and non-numeric text become "1", and negative text becomes "65534".
  for (auto [text, fixed] : {std::pair<std::u16string, std::optional<std::u16string>>{u"0", u"1"},
                             {u"", u"1"}, {u"-3", u"65534"}, {u"12x", u"1"}, {u"65534", std::nullopt}, {u"7", std::nullopt}}) {
    page.LoopEdited(text);
    EXPECT_EQ(page.CheckLoopEdit(), fixed);
  }

  page.MacroRenamed(0, u"Renamed");
  EXPECT_EQ(store.ReadMacro(0x10)->name, u"Renamed");
  EXPECT_TRUE(notifications.shown.empty());
  // Once the registry refuses writes, the rename cannot be saved. A warning notification is shown,
  // and the list row still shows the new name.
  registry.RefuseWrites(true);
  page.MacroRenamed(0, u"Again");
  ASSERT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(notifications.shown[0].text, u"      Rename Error     ");
  EXPECT_EQ(notifications.shown[0].caption, u"Warning");
  EXPECT_EQ(page.macros().rows[0].name, u"Again") << "the list keeps the new text";
}

TEST_F(MacroPageTest, StopRecordingSwitchesTheHookOffAndKeepsWhatItCannotShow) {
  page.Open();
  // The store is empty, so nothing is selected and StopRecording makes no hook call.
  page.StopRecording();
  EXPECT_TRUE(hook.calls.empty()) << "no macro selected";

  // A stored macro with an event of a kind this program does not know: the list shows it only up to there.
  tarn::EventListModel list{{tarn::MakeKeyRow(3, kA), tarn::MakeKeyRow(2, kA), tarn::MakeKeyRow(3, kB)}, -1};
  tarn::MacroRecord foreign = *tarn::MacroStore::BuildMacroRecord(list, u"1", {u"M", 0x10});
  // The middle event is replaced with a word of a kind the event list does not know.
  foreign.events[1] = tarn::MacroEvent::FromWord(0x55000001);
  const tarn::Bytes stored = tarn::EncodeMacroRecord(foreign);
  ASSERT_TRUE(store.WriteMacro(stored));
  page.Open();
  EXPECT_EQ(Items(), (std::vector<std::uint32_t>{0x03000041}));
  page.StopRecording();  // the main window switches pages
  // With a macro selected, StopRecording switches the hook off even when no recording ran, and it
  // does not rewrite the stored macro.
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"off"}));
  EXPECT_EQ(store.ReadMacro(0x10)->raw, stored) << "the whole macro stays stored";

  // A recording replaces the whole macro, including the unknown event.
  page.RecordClicked();
  Key(kB);
  page.StopRecording();
  EXPECT_EQ(StoredEvents(0x10), (std::vector<std::uint32_t>{0xC0000042})) << "a recording is kept";
  EXPECT_FALSE(page.recording());
}

// The other windows (the button page's labels, the macro picker) refresh when the page says its macros
// changed: once per change, never for an edit that leaves the list and the names as they were.
TEST_F(MacroPageTest, TellsOfEveryChangeOfItsMacrosOnce) {
  using W = MacroPageWorld;
  struct Case {
    const char* what;
    void (*prepare)(W&);
    void (*act)(W&);
    int told;
  };
  // A prepare step that does nothing, for cases where the act alone is measured.
  const auto none = [](W&) {};
  const auto recording = [](W& t) {
    t.page.RecordClicked();
    t.Key(kB);
  };
  const Case cases[] = {
      {"opening", none, [](W& t) { t.page.Open(); }, 0},
      {"a recording starting", none, [](W& t) { t.page.RecordClicked(); }, 0},
      {"a key recorded", [](W& t) { t.page.RecordClicked(); }, [](W& t) { t.Key(kB); }, 0},
      {"a recording ended by its button", recording, [](W& t) { t.page.RecordClicked(); }, 1},
      {"a recording ended by leaving the page", recording, [](W& t) { t.page.StopRecording(); }, 1},
      {"a recording ended by selecting another macro", recording,
       [](W& t) { t.page.MacroSelectionChanged(0); }, 1},
      {"leaving the page without a recording", none, [](W& t) { t.page.StopRecording(); }, 0},
      {"selecting another macro", none, [](W& t) { t.page.MacroSelectionChanged(0); }, 0},
      {"a new macro", none, [](W& t) { (void)t.page.NewMacro(); }, 1},
      {"a new macro past the limit",
       [](W& t) {
         while (t.page.macros().rows.size() < tarn::kMaxMacros) (void)t.page.NewMacro();
       },
       [](W& t) { (void)t.page.NewMacro(); }, 0},
      {"a macro deleted", none, [](W& t) { t.page.DeleteMacro(); }, 1},
      {"a macro in use kept", [](W& t) { t.profiles.entries[0].macroIds[4] = 0x20; },
       [](W& t) { t.page.DeleteMacro(); }, 0},
      {"delete with no macro selected", [](W& t) { t.page.MacroSelectionChanged(-1); },
       [](W& t) { t.page.DeleteMacro(); }, 0},
      {"a stored macro renamed", none, [](W& t) { t.page.MacroRenamed(0, u"Renamed"); }, 1},
      {"a macro not stored yet renamed", [](W& t) { (void)t.page.NewMacro(); },
       [](W& t) { t.page.MacroRenamed(2, u"Renamed"); }, 1},
      {"a rename that fails to save", [](W& t) { t.registry.RefuseWrites(true); },
       [](W& t) { t.page.MacroRenamed(0, u"Renamed"); }, 1},
      {"a rename of no row", none, [](W& t) { t.page.MacroRenamed(5, u"Renamed"); }, 0},
      {"an event inserted",
       [](W& t) {
         t.page.EventSelected(0);
         t.page.InsertEvent();
         t.page.KeyChoiceClicked();
         t.page.KeyHooked(kA, 0);
       },
       [](W& t) { t.page.OkClicked(); }, 0},
      {"an event deleted", [](W& t) { t.page.EventSelected(0); },
       [](W& t) { t.page.DeleteEvent(); }, 0},
      {"the loop count typed", none, [](W& t) { t.page.LoopEdited(u"5"); }, 0},
      {"no delay ticked", none, [](W& t) { t.page.NoDelayClicked(); }, 0},
  };
  // Each case gets a fresh world with two macros, First (0x10) and Second (0x20).
  for (const Case& c : cases) {
    W t;
    t.Stored(0x10, u"First");
    t.store.WriteMacro(t.Record(0x20, u"Second", {tarn::MakeKeyRow(3, kB), tarn::MakeKeyRow(2, kB)}));
    t.page.Open();  // the second macro selected
    int told = 0;
    // The counter is reset after prepare, so only notifications caused by act are counted.
    t.page.OnMacrosChanged([&] { ++told; });
    c.prepare(t);
    told = 0;
    c.act(t);
    EXPECT_EQ(told, c.told) << c.what;
  }
}

// Rename, record and delete each notify once. The callback reads the store at that moment, which
// shows that each change is saved before listeners run.
TEST_F(MacroPageTest, TheChangeIsStoredBeforeTheOthersHearOfIt) {
  Stored(0x10, u"First");
  page.Open();
  std::vector<std::u16string> namesWhenTold;
  std::vector<std::vector<std::uint32_t>> eventsWhenTold;
  page.OnMacrosChanged([&] {
    const auto record = store.ReadMacro(0x10);
    namesWhenTold.push_back(record ? record->name : u"");
    eventsWhenTold.push_back(record ? StoredEvents(0x10) : std::vector<std::uint32_t>{});
  });
  page.MacroRenamed(0, u"Renamed");
  page.RecordClicked();
  Key(kB);
  page.RecordClicked();
  page.DeleteMacro();
  // The recording keeps the new name. After the delete, the record is gone, so the callback sees
  // an empty name and no events.
  EXPECT_EQ(namesWhenTold, (std::vector<std::u16string>{u"Renamed", u"Renamed", u""}));
  EXPECT_EQ(eventsWhenTold, (std::vector<std::vector<std::uint32_t>>{{0xC0000041, 0xE0000041}, {0xC0000042}, {}}));
}

}  // namespace
