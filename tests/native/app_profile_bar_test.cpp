// The profile bar: loading a Profile's tab, binding programs and switching on them, apply and reset.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/app/modal_count.h"
#include "core/app/profile_bar.h"
#include "core/app/settings_writer.h"
#include "core/app/write_notices.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/foreground_port.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "native/scripted_dialogs.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_notifications.h"

namespace {

namespace fs = std::filesystem;

// Records the showProgress flag of each write in call order, so a test can tell the user's Apply
// (true) from an automatic switch's write (false), and answers every write with whatever failure
// the test has set.
class CountingWriter final : public tarn::SettingsWriter {
 public:
  tarn::WriteResult Write(bool showProgress) override {
    writes.push_back(showProgress);
    return {failure, true, true};
  }
  std::vector<bool> writes;
  tarn::WriteFailure failure = tarn::WriteFailure::None;
};

// Answers the foreground program name the test has set and counts how often it was asked.
class ScriptedForeground final : public tarn::ForegroundPort {
 public:
  std::u16string ForegroundProgramName() override {
    ++reads;
    return name;
  }
  std::u16string name = u"explorer.exe";
  int reads = 0;
};

class ProfileBarTest : public ::testing::Test {
 protected:
  // The folder name carries the process id and the test's name, so concurrent runs and different
  // tests never share files; leftovers from an earlier run are removed before the folder is made.
  ProfileBarTest()
      : root(fs::temp_directory_path() / ("tarn-bar-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        files(root) {
    fs::remove_all(root);
    fs::create_directories(root / "C" / "Tarn");
    store.EnsureFirstRunMarker();
    store.LoadProfiles();
    // Gives entries 1 to 4 a default file named "P"; entry k's file is Profile(k+1).cfg, so tab 3
    // reads Profile4.cfg in the tests below. Entry 0 is then read into the model.
    for (int k = 1; k < 5; ++k) store.CreateDefaultProfileFile(settings.profiles.entries[std::size_t(k)].filePath, u"P");
    store.ReadProfileFile(settings.profiles.entries[0].filePath, u"", false);
    // Counts the bar's refresh calls so MacroNamesAreRenewed can check that exactly one more
    // arrives.
    bar.OnRefresh([this] { ++refreshes; });
    bar.ShowLoadedProfiles();
  }
  ~ProfileBarTest() override { fs::remove_all(root); }

  // Binds a program straight in the settings, without the chooser and without any write to the
  // mouse.
  void Bind(int k, std::u16string program) {
    settings.profiles.entries[std::size_t(k)].autoSwitch = 1;
    settings.profiles.entries[std::size_t(k)].programPath = std::move(program);
  }
  fs::path root;
  tarn::MemoryRegistry registry;
  tarn::FolderFiles files;
  tarn::RecordingNotifications notifications;
  // Only the strings these tests look up; "Already bound" and "Profile 1" come back in the
  // expectations below.
  tarn::LanguageTable language = tarn::LanguageTable::FromMap(
      {{"str_profile1", u"Profile 1"}, {"str_profile2", u"Profile 2"}, {"str_msg3", u"Bad file %s"},
       {"str_msg7", u"Already bound"}, {"str_resetinfo", u"Reset?"}, {"str_click", u"Click"}});
  tarn::SettingsState settings;
  tarn::SettingsStore store{settings, registry, files, notifications, language, u"C:\\Tarn\\"};
  CountingWriter writer;
  tarn::RecordingDebugOutput debug;
  tarn::MacroStore macros{registry, debug};
  ScriptedForeground foreground;
  tarn::testing::ScriptedDialogs dialogs;
  // Every box and chooser is counted as open, as the session counts them.
  tarn::ModalCount modal;
  // Wraps the scripted dialogs so each one counts as open in modal while it runs, which is what
  // AutoSwitchTick checks.
  tarn::CountedDialogs counted{dialogs, modal};
  tarn::WriteNotices notices{counted, language};
  tarn::ProfileBar bar{settings, store, writer, notices, macros, foreground, counted, language, modal};
  int refreshes = 0;
};

// A tab click loads the Profile's file and moves the isCurrent flag from entry 0 to entry 2
// without writing to the mouse; the name edit shows "P", the name the constructor gave the file.
TEST_F(ProfileBarTest, TabLoadsWithoutWriting) {
  bar.TabClicked(2);
  EXPECT_EQ(settings.currentProfile, 2u);
  EXPECT_EQ(bar.View().tabsChecked, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_EQ(bar.View().currentProfileIndex, 2);
  EXPECT_EQ(settings.profiles.entries[0].isCurrent, 0u);
  EXPECT_EQ(settings.profiles.entries[2].isCurrent, 1u);
  EXPECT_TRUE(writer.writes.empty());
  EXPECT_EQ(bar.View().nameEdit, u"P");

  // A damaged file: the current Profile stays, with its settings and its tab.
  settings.model.dpiLevels = {3000, 0, 0};
  // An empty Profile4.cfg stands for a damaged file: tab 3 must show one notification and leave
  // Profile 2, its tab and the unsaved 3000 in place.
  fs::resize_file(root / "C" / "Tarn" / "Profile" / "Profile4.cfg", 0);
  bar.TabClicked(3);
  EXPECT_EQ(settings.currentProfile, 2u);
  EXPECT_EQ(bar.View().tabsChecked, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_EQ(bar.View().currentProfileIndex, 2);
  EXPECT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(settings.model.dpiLevels[0], 3000u) << "the damaged file's bytes must not stay in the model";
  EXPECT_EQ(settings.model.profileName, u"P");
}

// A Profile never used yet has no file: the click gives it a factory file and selects it, and the
// current Profile's unsaved settings are not what the next Apply saves under the new Profile's name.
TEST_F(ProfileBarTest, TabOfAProfileWithoutFile) {
  // Profile3.cfg belongs to tab 2; without it the click must create a factory file, and the model
  // gets the factory DPI levels rather than the 3000 set just before.
  fs::remove(root / "C" / "Tarn" / "Profile" / "Profile3.cfg");
  settings.model.dpiLevels = {3000, 0, 0};
  bar.TabClicked(2);
  EXPECT_EQ(settings.currentProfile, 2u);
  EXPECT_EQ(bar.View().tabsChecked, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_TRUE(fs::exists(root / "C" / "Tarn" / "Profile" / "Profile3.cfg"));
  tarn::SettingsModel factory;
  tarn::LoadDefaults(factory, language);
  EXPECT_EQ(settings.model.dpiLevels, factory.dpiLevels);
  EXPECT_TRUE(notifications.shown.empty());

  // The file cannot be created either: nothing changes.
  fs::remove(root / "C" / "Tarn" / "Profile" / "Profile4.cfg");
  // A folder under the file's name makes creating Profile4.cfg fail, so the click must change
  // nothing, not even the unsaved 250.
  fs::create_directory(root / "C" / "Tarn" / "Profile" / "Profile4.cfg");
  settings.model.dpiLevels = {250, 0, 0};
  bar.TabClicked(3);
  EXPECT_EQ(settings.currentProfile, 2u);
  EXPECT_EQ(bar.View().tabsChecked, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_EQ(settings.model.dpiLevels[0], 250u);
}

// Each switch writes once with showProgress false; a second tick on the same program finds the
// Profile already current and writes nothing.
TEST_F(ProfileBarTest, AutoSwitch) {
  Bind(1, u"game.exe");
  Bind(3, u"editor.exe");
  foreground.name = u"game.exe";
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 1u);
  EXPECT_EQ(writer.writes, (std::vector<bool>{false}));
  EXPECT_TRUE(bar.View().autoSwitchChecked);
  bar.AutoSwitchTick();
  EXPECT_EQ(writer.writes.size(), 1u) << "already current: nothing is written";

  foreground.name = u"editor.exe";
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 3u);
  // Windows' file names ignore case: the program started as GAME.EXE is the one bound as game.exe.
  foreground.name = u"GAME.EXE";
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 1u);
  // A name that matches no binding only in part ("game.ex" against "game.exe") leaves the current
  // Profile as it is.
  foreground.name = u"game.ex";
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 1u) << "another name";
  foreground.name = u"editor.exe";
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 3u);
  // A foreground answered as kUnknownProgram switches to the Profile bound as "Unknow".
  foreground.name = std::u16string(tarn::kUnknownProgram);
  Bind(4, u"Unknow");
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 4u);
}

TEST_F(ProfileBarTest, AutoSwitchWaitsForOpenDialogs) {
  Bind(1, u"game.exe");
  foreground.name = u"game.exe";
  // A chooser, a box and a page's own dialog, each ticked under while it is open.
  const std::pair<const char*, std::function<void()>> opens[] = {
      {"chooser", [&] { counted.ChooseFile({}); }},
      {"box", [&] { counted.ShowInfoBox(u"Box", tarn::InfoBoxMode::OkOnly); }},
      {"page dialog", [&] { counted.RunComboKeyDialog(); }}};
  // Each dialog calls whileOpen exactly once while it is counted as open; a tick there must not
  // switch, and modal must be closed again once the dialog returns.
  for (const auto& [what, open] : opens) {
    int ticks = 0;
    dialogs.whileOpen = [&] {
      ++ticks;
      bar.AutoSwitchTick();
      EXPECT_EQ(settings.currentProfile, 0u) << what;
    };
    open();
    EXPECT_EQ(ticks, 1) << what;
    EXPECT_FALSE(modal.Open()) << what;
  }
  // With no dialog open, the very next tick does the switch that the earlier ticks held back.
  dialogs.whileOpen = nullptr;
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 1u) << "the first tick after the dialogs closed switches";
}

// The message about a damaged bound file runs its own message loop, in which the timer ticks again.
class ReenteringNotifications final : public tarn::NotificationPort {
 public:
  // Shows run the bar's tick again, as a message loop would; the cap of five stops the recursion
  // if the bar did stack one message on another.
  tarn::MessageAnswer ShowMessage(std::u16string_view, std::u16string_view, tarn::MessageButtons) override {
    ++shown;
    if (bar && shown < 5) bar->AutoSwitchTick();
    return tarn::MessageAnswer::Ok;
  }
  tarn::ProfileBar* bar = nullptr;
  int shown = 0;
};

TEST_F(ProfileBarTest, TickDoesNotStackMessagesOfADamagedBoundFile) {
  ReenteringNotifications reentering;
  tarn::SettingsStore storeWithBoxes{settings, registry, files, reentering, language, u"C:\\Tarn\\"};
  tarn::ProfileBar reentrant{settings, storeWithBoxes, writer, notices, macros, foreground, counted, language,
                             modal};
  reentering.bar = &reentrant;
  // 100 bytes of 0x33 in Profile2.cfg, the file of entry 1 bound to game.exe, make the bound file
  // damaged: each outer tick must show exactly one message, and the ticks inside that message must
  // show none.
  tarn::Bytes garbage(100, 0x33);
  std::ofstream(root / "C" / "Tarn" / "Profile" / "Profile2.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(garbage.data()), 100);
  Bind(1, u"game.exe");
  foreground.name = u"game.exe";
  reentrant.AutoSwitchTick();
  EXPECT_EQ(reentering.shown, 1);
  reentrant.AutoSwitchTick();
  EXPECT_EQ(reentering.shown, 2) << "a later tick tries again";
  // Neither tick may switch: the damaged file leaves Profile 1 current.
  EXPECT_EQ(settings.currentProfile, 0u);
}

// The chooser's answer keeps only the file name ("game.exe" from C:\Games\game.exe), sets
// autoSwitch to 1, and shows the program button captioned with that name.
TEST_F(ProfileBarTest, BindingPrograms) {
  EXPECT_FALSE(bar.AutoSwitchArmed()) << "the factory Profiles bind no program";
  dialogs.files.push_back(u"C:\\Games\\game.exe");
  bar.AutoSwitchBoxClicked();
  EXPECT_TRUE(bar.AutoSwitchArmed());
  EXPECT_FALSE(modal.Open());
  EXPECT_TRUE(bar.View().autoSwitchChecked);
  EXPECT_TRUE(bar.View().programButtonVisible);
  EXPECT_EQ(bar.View().programCaption, u"game.exe");
  EXPECT_EQ(settings.profiles.entries[0].programPath, u"game.exe");
  EXPECT_EQ(settings.profiles.entries[0].autoSwitch, 1u);
  EXPECT_EQ(dialogs.fileChoosers[0], (tarn::FileChooser{u"exe(*.exe)|*.exe|", u"*.exe", u"exe", u""}));

  // Another Profile may not take the same program.
  bar.TabClicked(1);
  // The same program in another folder and in other case counts as already bound: the box says so
  // and entry 1 stays without a program.
  dialogs.files.push_back(u"D:\\Other\\Game.EXE");
  bar.AutoSwitchBoxClicked();
  EXPECT_EQ(dialogs.infoBoxes, (std::vector<std::u16string>{u"Already bound"}));
  EXPECT_FALSE(bar.View().autoSwitchChecked);
  EXPECT_EQ(settings.profiles.entries[1].programPath, u"");

  // Cancelled chooser: unchecked again.
  bar.AutoSwitchBoxClicked();
  EXPECT_FALSE(bar.View().autoSwitchChecked);

  // Unchecking clears the binding at once.
  bar.TabClicked(0);
  EXPECT_TRUE(bar.View().autoSwitchChecked);
  dialogs.files.push_back(u"C:\\x\\other.exe");
  bar.ProgramButtonClicked();
  EXPECT_EQ(settings.profiles.entries[0].programPath, u"other.exe");
  // Clicking the checked box clears the program and autoSwitch at once, and hides the button; no
  // binding at all leaves AutoSwitchArmed false.
  bar.AutoSwitchBoxClicked();
  EXPECT_EQ(settings.profiles.entries[0].programPath, u"");
  EXPECT_EQ(settings.profiles.entries[0].autoSwitch, 0u);
  EXPECT_FALSE(bar.View().programButtonVisible);
  EXPECT_FALSE(bar.AutoSwitchArmed()) << "the last binding is gone: no tick can switch";
  EXPECT_TRUE(writer.writes.empty()) << "binding never writes to the mouse";
}

// The program chooser (of the auto-switch box and of the program button) counts as an open dialog: the
// automatic switch, whose timer runs in the chooser's message loop, waits; the box shows checked meanwhile.
TEST_F(ProfileBarTest, TheProgramChooserCountsAsAnOpenDialog) {
  // Each chooser ticks once inside its loop; the records taken there show the dialog counted as
  // open, no switch, and for the box's chooser that the box was already checked and the view told
  // once.
  Bind(1, u"game.exe");
  foreground.name = u"game.exe";
  int viewShown = 0;
  bar.OnViewChanged([&] { ++viewShown; });
  struct Seen {
    bool modal, checked;
    std::size_t current;
    int viewShown;
  };
  std::vector<Seen> seen;
  dialogs.whileOpen = [&] {
    bar.AutoSwitchTick();
    seen.push_back({modal.Open(), bar.View().autoSwitchChecked, settings.currentProfile, viewShown});
  };
  dialogs.files.push_back(u"C:\\x\\mine.exe");
  bar.AutoSwitchBoxClicked();
  dialogs.files.push_back(u"C:\\x\\other.exe");
  bar.ProgramButtonClicked();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.modal);
    EXPECT_EQ(s.current, 0u) << "no switch lands under the chooser";
  }
  EXPECT_TRUE(seen[0].checked) << "the box shows checked while its chooser is open";
  EXPECT_EQ(seen[0].viewShown, 1) << "the window was told before the chooser opened";
  EXPECT_EQ(settings.profiles.entries[0].programPath, u"other.exe");
  EXPECT_FALSE(modal.Open());

  dialogs.whileOpen = nullptr;
  bar.AutoSwitchTick();
  EXPECT_EQ(settings.currentProfile, 1u) << "the first tick after the chooser closed switches";
}

// Apply takes the edited name into the model and writes once with showProgress true.
TEST_F(ProfileBarTest, ApplyAndReset) {
  bar.Apply(u"My name");
  EXPECT_EQ(settings.model.profileName, u"My name");
  EXPECT_EQ(writer.writes, (std::vector<bool>{true}));

  Bind(0, u"game.exe");
  settings.profiles.entries[0].macroIds = {1, 2, 3, 4, 5, 6, 7};
  settings.model.dpiLevels = {250, 0, 0};
  bar.ShowLoadedProfiles();
  // A cancelled Reset box must leave the model and the writes untouched.
  dialogs.infoAnswer = false;
  bar.Reset();
  EXPECT_EQ(settings.model.dpiLevels[0], 250u) << "cancel changes nothing";
  EXPECT_EQ(writer.writes.size(), 1u);

  // An accepted Reset asks with an OK/Cancel box, restores the factory values (500 for the first
  // DPI level, no macros, no program, the name "Profile 1") yet keeps autoSwitch at 1, and writes
  // one more time.
  dialogs.infoAnswer = true;
  bar.Reset();
  EXPECT_EQ(dialogs.infoModes.back(), tarn::InfoBoxMode::OkCancel);
  EXPECT_EQ(settings.model.dpiLevels[0], 500u);
  EXPECT_EQ(settings.profiles.entries[0].macroIds, (std::array<std::uint32_t, 7>{}));
  EXPECT_EQ(settings.profiles.entries[0].programPath, u"");
  EXPECT_EQ(settings.profiles.entries[0].autoSwitch, 1u);
  EXPECT_EQ(settings.model.profileName, u"Profile 1");
  EXPECT_TRUE(bar.View().autoSwitchChecked);
  EXPECT_TRUE(bar.View().programButtonVisible);
  EXPECT_EQ(bar.View().programCaption, u"");
  EXPECT_EQ(writer.writes.size(), 2u);
  EXPECT_FALSE(modal.Open());
}

// A write that does not reach the mouse is told (a box each time the user asked, once for the program's own
// writes until one succeeds) and the window keeps what the user did.
TEST_F(ProfileBarTest, FailedWritesAreToldAndTheEditsStay) {
  // Collects the notices given without a box, which come from writes the user did not ask for.
  std::vector<std::u16string> unasked;
  notices.OnUnasked([&](const std::u16string& text) { unasked.push_back(text); });
  const std::u16string refused = tarn::WriteFailureText(language, tarn::WriteFailure::Refused);
  const std::u16string noDriver = tarn::WriteFailureText(language, tarn::WriteFailure::DriverUnavailable);
  ASSERT_FALSE(refused.empty());
  ASSERT_NE(refused, noDriver);

  // Each refused Apply must show its own box while the edits stay in the model.
  writer.failure = tarn::WriteFailure::Refused;
  settings.model.dpiLevels = {3000, 0, 0};
  bar.Apply(u"Edited");
  bar.Apply(u"Edited");
  EXPECT_EQ(dialogs.infoBoxes, (std::vector<std::u16string>{refused, refused})) << "every Apply is answered";
  EXPECT_EQ(settings.model.dpiLevels[0], 3000u) << "the edits stay";
  EXPECT_EQ(settings.model.profileName, u"Edited");
  EXPECT_FALSE(modal.Open());

  // The program's own writes: an automatic switch to each of two bound Profiles, back and forth.
  Bind(1, u"game.exe");
  Bind(3, u"editor.exe");
  writer.failure = tarn::WriteFailure::DriverUnavailable;
  // Three switches that all fail with DriverUnavailable give one notice, not three, and no box;
  // the bar still ends on Profile 1, the Profile of game.exe.
  for (const char16_t* program : {u"game.exe", u"editor.exe", u"game.exe"}) {
    foreground.name = program;
    bar.AutoSwitchTick();
  }
  EXPECT_EQ(unasked, (std::vector<std::u16string>{noDriver})) << "told once, not at every switch";
  EXPECT_EQ(settings.currentProfile, 1u) << "the window shows the Profile in front";
  EXPECT_EQ(dialogs.infoBoxes.size(), 2u) << "no box of its own for a write the user did not ask for";

  // Once a write succeeds, the next failure is news again; an unplugged mouse is the user's doing.
  writer.failure = tarn::WriteFailure::None;
  foreground.name = u"editor.exe";
  bar.AutoSwitchTick();
  writer.failure = tarn::WriteFailure::MouseAbsent;
  foreground.name = u"game.exe";
  bar.AutoSwitchTick();
  writer.failure = tarn::WriteFailure::Refused;
  foreground.name = u"editor.exe";
  bar.AutoSwitchTick();
  EXPECT_EQ(unasked, (std::vector<std::u16string>{noDriver, refused}));

  // Reset asked for by the user and refused: told with the box too.
  dialogs.infoAnswer = true;
  bar.Reset();
  EXPECT_EQ(dialogs.infoBoxes.back(), refused);
}

TEST_F(ProfileBarTest, MacroNamesAreRenewed) {
  tarn::EventListModel list;
  // Stores a one-row macro under id 0x77 named "Renamed"; button 2, whose macro id is 0x77, must
  // take that name, while button 3, pointing at id 0x99 with no stored macro, keeps "Gone", and
  // the bar refreshes exactly once.
  list.rows.push_back(tarn::MakeKeyRow(tarn::kEventListPress, 0x41));
  macros.WriteMacro(*tarn::MacroStore::BuildMacroRecord(list, u"1", {u"Renamed", 0x77}));
  settings.model.buttons[2].kind = 6;
  settings.model.buttons[2].label = u"Old";
  settings.model.buttons[3].label = u"Gone";
  settings.Current().macroIds[2] = 0x77;
  settings.Current().macroIds[3] = 0x99;
  const int before = refreshes;
  bar.RefreshMacroNames();
  EXPECT_EQ(settings.model.buttons[2].label, u"Renamed");
  EXPECT_EQ(settings.model.buttons[3].label, u"Gone");
  EXPECT_EQ(refreshes, before + 1);
}

}  // namespace
