// Writing the settings into the (virtual) mouse and saving them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>

#include "core/app/settings_writer.h"
#include "core/device/settings_encoding.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/pointer_settings_port.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/platform/progress_port.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"
#include "shared/device_fixture.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_notifications.h"

namespace {

namespace fs = std::filesystem;
using tarn::Bytes;

// DeviceFixture supplies the mouse, channel, commands and clock; this fixture adds a store over a
// per-test temp folder and an in-memory registry, a macro store, ports that record pointer
// settings and progress steps, and a MouseSettingsWriter wired to all of them. SetUp opens the
// channel, writes the first-run marker and loads the profiles, so each test starts with the
// factory Profile 1 on disk and ConfigInfo still zeros. Tests then call WriteSettingsToMouse or
// Write and compare the mouse's state and reports, the clock, the progress steps and what reached
// Profile1.cfg and ConfigInfo. Faults come from Unplug, FailRequest, CloseDriver, read-only files
// and a registry refusing writes.
class RecordingPointer final : public tarn::PointerSettingsPort {
 public:
  void ApplyPointerSettings(bool precision, std::uint32_t speed) override { applied.push_back({precision, speed}); }
  std::vector<std::pair<bool, std::uint32_t>> applied;
};

class RecordingProgress final : public tarn::ProgressPort {
 public:
  // Close stamps the fake clock's tick, so a test can measure how long the dialog stayed after the
  // last request.
  explicit RecordingProgress(tarn::FakeClock& clock) : clock_(clock) {}
  void Open() override { steps.push_back("open"); }
  void SetProgress(int percent) override { steps.push_back(std::to_string(percent)); }
  void Close() override {
    steps.push_back("close");
    closedAt = clock_.TickCount();
  }
  std::vector<std::string> steps;
  std::uint32_t closedAt = 0;

 private:
  tarn::FakeClock& clock_;
};

class SettingsToMouseTest : public DeviceFixture {
 protected:
  // Same per-test folder scheme as the store tests; root precedes files in declaration order, so
  // files(root) gets the built path.
  SettingsToMouseTest()
      : root(fs::temp_directory_path() / ("tarn-write-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        files(root) {
    fs::remove_all(root);
    fs::create_directories(root / "C" / "Tarn");
  }
  ~SettingsToMouseTest() override { fs::remove_all(root); }
  void SetUp() override {
    OpenChannel();
    store.EnsureFirstRunMarker();
    // LoadProfiles writes the factory Profile1.cfg, which ProfileFile reads back.
    store.LoadProfiles();
  }

  // recordSize is 64 plus 4 per event, 76 for three events; an ASSERT failure ends only this
  // helper, not the test.
  void StoreMacro(std::uint32_t id, std::vector<tarn::MacroEvent> events) {
    auto record = MacroOf(1, std::move(events));
    record.macroId = id;
    record.recordSize = std::uint32_t(64 + 4 * record.events.size());
    ASSERT_TRUE(macros.WriteMacro(record));
  }
  // The 8-byte reports the mouse received, in order, as hex.
  std::vector<std::string> Reports() {
    std::vector<std::string> reports;
    // Failed requests and other request types are left out, so indices count only the reports that
    // got through.
    for (const auto& entry : mouse.Log())
      if (entry.requestType == tarn::kReportRequest && entry.succeeded) reports.push_back(tarn::ToHex(entry.payload));
    return reports;
  }
  Bytes ProfileFile() {
    std::ifstream in(root / "C" / "Tarn" / "Profile" / "Profile1.cfg", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::optional<tarn::MemoryRegistry::Value> ConfigInfo() {
    return registry.Get(tarn::kSettingsKeyPath, u"ConfigInfo");
  }

  fs::path root;
  tarn::MemoryRegistry registry;
  tarn::FolderFiles files;
  tarn::RecordingNotifications notifications;
  tarn::LanguageTable language;
  tarn::SettingsState settings;
  tarn::SettingsStore store{settings, registry, files, notifications, language, u"C:\\Tarn\\"};
  tarn::RecordingDebugOutput debug;
  tarn::MacroStore macros{registry, debug};
  RecordingPointer pointer;
  RecordingProgress progress{clock};
  // writer is declared last, so everything it holds, including progress, already exists when it is
  // built.
  tarn::MouseSettingsWriter writer{settings, store, macros, channel, commands, mouse, clock, pointer, &progress};
};

TEST_F(SettingsToMouseTest, EveryPauseOfAWriteGoesThroughTheClockItIsGiven) {
  // What the program tells a write's own cost from: the pauses of the commands and of the writer, tallied.
  tarn::PauseTally tally{clock};
  tarn::DeviceCommands tallied{channel, tally};
  tarn::MouseSettingsWriter timed{settings, store, macros, channel, tallied, mouse, tally, pointer, &progress};
  const std::uint32_t start = clock.TickCount();
  ASSERT_TRUE(timed.WriteSettingsToMouse(true));
  EXPECT_EQ(clock.TickCount() - start, tally.Paused());
  EXPECT_GE(tally.Paused(), 700u) << "the pause with the progress dialog at 100";
}

TEST_F(SettingsToMouseTest, FactorySettings) {
  ASSERT_TRUE(writer.WriteSettingsToMouse(false));
  const auto state = mouse.GetState();
  const tarn::ButtonTable expected = {0x00F00001, 0x00F10001, 0x00F20001, 0x00030007, 0x00F30001, 0x00F40001, 0, 0,
                                      0,          0,          0,          0,          0,          0,          0x00010004,
                                      0x00020004};
  EXPECT_EQ(state.buttons, expected);
  // Five reports reach the mouse in a fixed order; the first, starting 0x12, is the button
  // table's, the one a later test fails.
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0], "1201004000000000");
  EXPECT_EQ(reports[1], "0c0100ff00000000");
  EXPECT_EQ(reports[2], "0d01020a02000000");
  EXPECT_EQ(reports[3], "1101031000000000");
  EXPECT_EQ(reports[4], "0101000000000000");
  EXPECT_EQ(tarn::ToHex(state.sensitivity), "02040880808080800204088080808080");
  EXPECT_EQ(state.reportRate, 1);
  ExpectNoViolations();
  // The factory pointer settings go out once, and the write also saves ConfigInfo and a 22585-byte
  // Profile file.
  EXPECT_EQ(pointer.applied, (std::vector<std::pair<bool, std::uint32_t>>{{false, 10}}));
  EXPECT_EQ(ConfigInfo()->data, tarn::EncodeProfileTable(settings.profiles));
  EXPECT_EQ(ProfileFile().size(), 22585u);
  EXPECT_TRUE(progress.steps.empty()) << "no dialog without showProgress";
}

TEST_F(SettingsToMouseTest, MacroSlotsInButtonOrder) {
  StoreMacro(0x11, {Press(0x41), Delay(50), Release(0x41)});
  StoreMacro(0x22, {Press(0x42)});
  auto& b = settings.model.buttons;
  // Buttons 2, 4 and 5 become macro buttons; Current().macroIds holds each one's macro id at the
  // same index.
  b[2].kind = 6;
  b[4].kind = 6;
  b[5].kind = 6;  // its macro was deleted
  // No macro 0x33 is stored, so only two slots are filled, numbered in button order, and the test
  // expects table word 14 to be 0.
  settings.Current().macroIds = {0, 0, 0x11, 0, 0x22, 0x33, 0};
  const std::uint32_t start = clock.TickCount();
  ASSERT_TRUE(writer.WriteSettingsToMouse(false));
  const auto state = mouse.GetState();
  EXPECT_EQ(state.buttons[2], 0x03010009u);  // slot 1, 3 units
  EXPECT_EQ(state.buttons[5], 0x02020009u);  // slot 2, 2 units
  EXPECT_EQ(state.buttons[14], 0u);
  EXPECT_EQ(tarn::ToHex(tarn::ByteView(state.macros[1]).first(6)), "000106048104");
  const auto decoded = mouse.DecodeMacroSlot(2);
  ASSERT_FALSE(decoded.steps.empty());
  ExpectNoViolations();
  // Two macros of 330 ms, 3 ms after each and after each of the six coded buttons, the button table's 50 ms,
  // the sensitivity table's 10 ms.
  EXPECT_EQ(clock.TickCount() - start, 2 * 330 + 2 * 3 + 6 * 3 + 50 + 10);
}

TEST_F(SettingsToMouseTest, ValuesOfTheReports) {
  auto& m = settings.model;
  m.dpiLevels = {250, 3000, 0};
  m.ledMode = 1;
  m.ledBrightness = 0;
  m.ledUseCustom = 0;
  m.ledPresetColor = 0x00FA8E05;
  m.reportRate = 8;
  m.pointerPrecision = 1;
  m.pointerSpeed = 20;
  m.buttons[3] = {};
  m.buttons[3].kind = 19;
  m.buttons[3].actionCode = 0x00D30006;
  m.buttons[4].kind = 5;
  m.buttons[4].comboCode = 0x00060100;
  m.buttons[6].kind = 133;  // double click: no code for the mouse
  ASSERT_TRUE(writer.WriteSettingsToMouse(false));
  const auto state = mouse.GetState();
  EXPECT_EQ(tarn::ToHex(state.sensitivity), "01268080808080800126808080808080");
  EXPECT_EQ(state.buttons[4], 0x00D30006u);
  EXPECT_EQ(state.buttons[5], 0x00060100u);
  EXPECT_EQ(state.buttons[15], 0u);
  const auto reports = Reports();
  EXPECT_EQ(reports[1], "0c018e05fa000000");
  EXPECT_EQ(reports[2], "0d01000000000000");
  EXPECT_EQ(reports[4], "0108000000000000");
  EXPECT_EQ(pointer.applied.back(), (std::pair<bool, std::uint32_t>{true, 20}));

  // Per mode, LedModeBytes gives three bytes from brightness and speed for modes 1 to 4, and zeros
  // for 0 and 9.
  struct Mode {
    std::uint32_t mode, brightness, speed;
    std::array<std::uint8_t, 3> bytes;
  };
  for (const Mode c : {Mode{1, 7, 3, {1, 7, 1}}, Mode{2, 5, 4, {2, 4, 1}}, Mode{3, 5, 3, {3, 2, 3}},
                       Mode{4, 5, 3, {2, 10, 2}}, Mode{0, 5, 3, {0, 0, 0}}, Mode{9, 5, 3, {0, 0, 0}}}) {
    m.ledMode = c.mode;
    m.ledBrightness = c.brightness;
    m.ledSpeed = c.speed;
    EXPECT_EQ(tarn::LedModeBytes(m), c.bytes) << c.mode;
  }
}

TEST_F(SettingsToMouseTest, ProgressDialog) {
  ASSERT_TRUE(writer.WriteSettingsToMouse(true));
  // The dialog opens, moves through 0, 10, 0 and then 4 to 24 in steps of 4, shows 100 and closes.
  EXPECT_EQ(progress.steps, (std::vector<std::string>{"open", "0", "10", "0", "4", "8", "12", "16", "20", "24", "100",
                                                       "close"}));
  EXPECT_EQ(progress.closedAt - mouse.Log().back().time, 700u) << "100 shows for 700 ms";
}

TEST_F(SettingsToMouseTest, UnpluggedMouseGetsAndSavesNothing) {
  // Unplugged and with the log cleared, the write fails before any request and before the dialog
  // opens.
  mouse.Unplug();
  mouse.ClearLog();
  EXPECT_FALSE(writer.WriteSettingsToMouse(true));
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_TRUE(progress.steps.empty());
  EXPECT_EQ(ConfigInfo()->data, Bytes(8000, 0)) << "not yet written by any Apply";
  EXPECT_TRUE(pointer.applied.empty());
}

TEST_F(SettingsToMouseTest, FailedButtonTableChangesNothingSaved) {
  ASSERT_TRUE(writer.WriteSettingsToMouse(false));
  // A first full write, so there is a saved file and table to compare against.
  const Bytes fileBefore = ProfileFile();
  const auto registryBefore = ConfigInfo();
  // Both changes would be saved by a successful write.
  settings.model.dpiLevels = {3000, 0, 0};
  settings.profiles.entries[2].programPath = u"game.exe";
  mouse.ClearLog();
  mouse.FailRequest(1);  // the button table's report
  EXPECT_FALSE(writer.WriteSettingsToMouse(true));
  EXPECT_EQ(mouse.Log().size(), 1u) << "nothing after the failed report";
  EXPECT_EQ(ProfileFile(), fileBefore);
  EXPECT_EQ(ConfigInfo(), registryBefore);
  // The dialog opened for this write is still closed on the failure.
  EXPECT_EQ(progress.steps.back(), "close");
  EXPECT_EQ(pointer.applied.size(), 1u) << "only the first write reached the pointer settings";
}

TEST_F(SettingsToMouseTest, AFaultAtEveryRequestOfAWriteWithThreeMacros) {
  StoreMacro(0x11, {Press(0x41), Delay(50), Release(0x41)});
  StoreMacro(0x22, {Press(0x42), Release(0x42)});
  StoreMacro(0x33, {Delay(300), Press(0x43), Delay(1500), Release(0x43)});
  auto& b = settings.model.buttons;
  b[2].kind = b[4].kind = b[5].kind = 6;
  settings.Current().macroIds = {0, 0, 0x11, 0, 0x22, 0x33, 0};
  mouse.ClearLog();
  ASSERT_TRUE(writer.WriteSettingsToMouse(false));
  const auto requests = mouse.Log();
  const std::string expectedMouse = mouse.StateJson();
  ExpectNoViolations();
  // The write stands or falls with the button table: its report and the data that follows it. (The macro
  // blocks, lighting, sensitivity and rate are sent as well as they go.)
  std::set<std::uint32_t> tableRequests;
  // inTable is reset at each report, so it covers the 0x12 report and the requests after it up to
  // the next report; numbers are i + 1 because FailRequest counts requests from 1 after ClearLog.
  bool inTable = false;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].requestType == tarn::kReportRequest) inTable = requests[i].payload.at(0) == 0x12;
    if (inTable) tableRequests.insert(std::uint32_t(i + 1));
  }
  // 3 × 17 + 3 + 1 + 1 + 2 + 1 = 59 requests.
  ASSERT_EQ(requests.size(), 3 * 17 + 3 + 1 + 1 + 2 + 1u) << "three macro blocks, the table, colour, mode, "
                                                             "sensitivity table and rate";
  ASSERT_EQ(tableRequests.size(), 3u);

  // Each request k, 1 to 59, fails once in turn: the write reports failure exactly when k is one
  // of the three table requests, and then neither the file nor ConfigInfo changes.
  for (std::uint32_t k = 1; k <= requests.size(); ++k) {
    const Bytes fileBefore = ProfileFile();
    const auto registryBefore = ConfigInfo();
    // Changes that are saved but never reach the mouse, so the mouse's expected state stays the same.
    settings.model.profileName = u"Try " + tarn::Widen(std::to_string(k));
    settings.profiles.entries[3].programPath = u"game" + tarn::Widen(std::to_string(k)) + u".exe";
    mouse.FailRequest(k);
    const bool written = writer.WriteSettingsToMouse(false);
    EXPECT_EQ(written, tableRequests.count(k) == 0) << "request " << k;
    if (!written) {
      EXPECT_EQ(ProfileFile(), fileBefore) << "request " << k;
      EXPECT_EQ(ConfigInfo(), registryBefore) << "request " << k;
    } else {
      EXPECT_EQ(tarn::DecodeSettingsModel(ProfileFile()).profileName, settings.model.profileName) << "request " << k;
    }
    // The program goes on: the next write reaches the mouse whole.
    ASSERT_TRUE(writer.WriteSettingsToMouse(false)) << "after request " << k;
    EXPECT_EQ(mouse.StateJson(), expectedMouse) << "after request " << k;
    EXPECT_EQ(ConfigInfo()->data, tarn::EncodeProfileTable(settings.profiles)) << "after request " << k;
  }
  // (A data block cut short leaves the mouse waiting for the rest: the report after it is out of order for
  // the mouse, so the faulty writes are not held to the protocol; the clean one above is.)
}

// Each way a write ends, as its callers need to tell the user: the result, whether anything was saved and
// whether the progress dialog pretended to work.
TEST_F(SettingsToMouseTest, EachWayAWriteEndsIsTold) {
  // Each case arranges one fault; Write(true) must then report it as its failure, with Written,
  // tableSaved, fileSaved, the file change and the dialog all matching.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    tarn::WriteFailure failure;
  };
  const Case cases[] = {
      {"written", [] {}, tarn::WriteFailure::None},
      {"unplugged", [&] { mouse.Unplug(); }, tarn::WriteFailure::MouseAbsent},
      {"driver closed since, still there: opened again",
       [&] { channel.CloseDriver(); }, tarn::WriteFailure::None},
      {"driver closed and not installed",
       [&] {
         channel.CloseDriver();
         mouse.SetDriverInstalled(false);
       },
       tarn::WriteFailure::DriverUnavailable},
      {"button table refused", [&] { mouse.FailRequest(1); }, tarn::WriteFailure::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts plugged in, with the driver installed and the channel open, and gives the
    // Profile its own name, cut to 20 characters, so a save changes the file.
    mouse.Plug();
    mouse.SetDriverInstalled(true);
    if (!channel.IsOpen()) OpenChannel();
    settings.model.profileName = tarn::Widen(c.name).substr(0, 20);
    const Bytes fileBefore = ProfileFile();
    progress.steps.clear();
    c.arrange();
    const tarn::WriteResult result = writer.Write(true);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.Written(), c.failure == tarn::WriteFailure::None);
    EXPECT_EQ(result.tableSaved, result.Written());
    EXPECT_EQ(result.fileSaved, result.Written());
    EXPECT_EQ(ProfileFile() != fileBefore, result.Written()) << "saved only what reached the mouse";
    // The dialog shows for a write that ran, whether written or refused at the table, and not when
    // the mouse or driver was missing.
    const bool tried = c.failure == tarn::WriteFailure::None || c.failure == tarn::WriteFailure::Refused;
    EXPECT_EQ(!progress.steps.empty(), tried) << "the progress dialog shows only for a write that is tried";
  }
  // No case, not even the refused table, leaves a notification.
  EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(SettingsToMouseTest, ASaveThatFailsAfterTheMouseTookTheSettingsIsTold) {
  // The registry refuses writes (a standard user's HKEY_LOCAL_MACHINE) and the Profile file is read-only:
  // the mouse has the settings, the disk does not, and the store says so.
  registry.RefuseWrites(true);
  files.MakeReadOnly(settings.Current().filePath);
  const Bytes fileBefore = ProfileFile();
  settings.model.profileName = u"Unsaved";
  // The mouse took the settings, so Write reports Written while both saves report failure and the
  // file keeps its bytes.
  const tarn::WriteResult result = writer.Write(false);
  EXPECT_TRUE(result.Written());
  EXPECT_FALSE(result.tableSaved);
  EXPECT_FALSE(result.fileSaved);
  EXPECT_EQ(ProfileFile(), fileBefore);
  EXPECT_EQ(notifications.shown.size(), 1u) << "one box for the file that could not be written";
}

}  // namespace
