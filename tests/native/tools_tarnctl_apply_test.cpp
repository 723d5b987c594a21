// tarnctl apply's decisions over fakes: refused without an administrator's rights before anything is
// opened, the write lock held around all its use of the driver, and one exit code with its reason for each
// way a write ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/platform/portable/iconv_code_pages.h"
#include "core/settings/settings_store.h"
#include "native/session_fixture.h"
#include "shared/recording_write_lock.h"
#include "tools/tarnctl/apply_run.h"

namespace {

namespace fs = std::filesystem;

// Runs tarnctl's apply step in-process over the session fixture's fake files, registry and virtual
// mouse, with a recording write lock and a driver wrapper whose Unlocked count the checks expect
// to stay zero. Apply captures the exit code and both streams. RequestsToOpen measures how many
// requests opening the device takes, so a case can fail the first request after them. Saved reads
// Profile 1 back from the fake drive. The fixture's members are shared by all cases of a test, so
// the second test resets every fake before each case.
constexpr char16_t kProfile1[] = u"C:\\Tarn\\Profile\\Profile1.cfg";

// The program's folder (C:\Tarn\) and registry on fakes, the virtual mouse behind a watched driver, and a
// profile document to apply.
class TarnctlApplyTest : public tarn::testing::SessionFixture {
 protected:
  TarnctlApplyTest() {
    // The document exists from construction on, so a run can only fail on it by design; its name
    // Desk is what the successful case expects Saved() to return.
    std::ofstream(document) << R"({"format": "Kelvo Tarn profile", "version": 1, "name": "Desk", "reportRate": 500})";
  }

  struct Run {
    int code;
    std::string out;
    std::string err;
  };
  Run Apply(const std::string& file) {
    std::ostringstream out, err;
    // RunApply writes to the given streams rather than the console, so each run's output is
    // checked on its own.
    const int code = tarnctl::RunApply(file, ports, out, err);
    return {code, out.str(), err.str()};
  }
  // How many control requests the program's start sequence sends before a write.
  std::uint32_t RequestsToOpen() {
    // The probe session goes straight to the mouse and not through driver, so neither the lock's
    // events nor the driver's calls record it.
    tarn::SettingsState probeSettings;
    tarn::Session probe(Ports(mouse), probeSettings, language, u"C:\\Tarn\\");
    probe.StartDriverLink({});
    // Counting starts after StartDriverLink, so only OpenDevice's requests are counted; e.g. 2 log
    // entries before and 7 after give 5.
    const std::size_t before = mouse.Log().size();
    EXPECT_TRUE(probe.OpenDevice());
    const std::size_t sent = mouse.Log().size() - before;
    // Closing the driver and clearing the log keeps the probe's traffic from being taken for
    // apply's.
    probe.Channel().CloseDriver();
    mouse.ClearLog();
    return std::uint32_t(sent);
  }
  std::optional<tarn::SettingsModel> Saved() {
    // Gives nullopt when the file is absent, which the failure cases accept as nothing saved.
    std::ifstream in(files.HostPath(kProfile1), std::ios::binary);
    if (!in) return std::nullopt;
    const tarn::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tarn::DecodeSettingsModel(bytes);
  }

  // The document sits in the fixture's folder beside dir/C/Tarn, where the fakes keep C:\Tarn\.
  const std::string document = (dir / "desk.json").string();
  tarn::RecordingWriteLock lock;
  tarn::LockWatchedDriver driver{mouse, lock};
  tarn::IconvCodePages codePages;
  // administrator is the answer the rights check gives; rightsAsked counts how often apply asked.
  bool administrator = true;
  int rightsAsked = 0;
  // The rights check is a lambda over the members above, so a test can set administrator before a
  // run; the mouse pointer lets a successful run report the virtual mouse's state.
  tarnctl::ApplyPorts ports{Ports(driver), lock, codePages,
                            [this] {
                              ++rightsAsked;
                              return administrator;
                            },
                            u"C:\\Tarn\\", &mouse};
};

TEST_F(TarnctlApplyTest, WithoutAnAdministratorsRightsNothingIsReadOrOpened) {
  administrator = false;
  // The missing file shows the rights check comes before the document is read: it gets the same
  // code, not a read error.
  for (const std::string& file : {document, (dir / "missing.json").string()}) {
    SCOPED_TRACE(file);
    const Run run = Apply(file);
    EXPECT_EQ(run.code, tarnctl::kApplyNotAdministrator);
    EXPECT_NE(run.err.find("Run as administrator"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Two runs, one question each.
  EXPECT_EQ(rightsAsked, 2);
  EXPECT_TRUE(lock.events.empty()) << "the lock was not even waited for";
  EXPECT_EQ(driver.calls, "") << "the driver was not opened";
  EXPECT_TRUE(mouse.Log().empty());
  // Neither the settings key nor the Profile folder may appear, so nothing was saved either.
  EXPECT_FALSE(registry.KeyExists(tarn::kSettingsKeyPath));
  EXPECT_FALSE(fs::exists(dir / "C" / "Tarn" / "Profile"));
}

TEST_F(TarnctlApplyTest, EachWayTheWriteEndsHasItsExitCodeAndReason) {
  // Measured once before the cases so "refused by the mouse" can fail the first request after
  // those that open the device; e.g. with 5 opening requests, request 6 fails.
  const std::uint32_t toOpen = RequestsToOpen();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int code;
    const char* reason;  // a part of the message on stderr
    bool lockHeld;       // the lock was taken (and must have been given back)
    bool written;        // the mouse took the settings
  };
  // lockHeld is false only for the two busy-lock cases, where the lock was asked for but never
  // granted and so never released; the not-saved cases count as written because the mouse took the
  // settings before saving failed.
  const Case cases[] = {
      {"written and saved", [] {}, 0, "", true, true},
      {"another writer held the lock", [&] { lock.answer = tarn::LockWait::TimedOut; }, tarnctl::kApplyWriteLockBusy,
       "held the write lock for 30 s", false, false},
      {"no lock to take", [&] { lock.answer = tarn::LockWait::Unavailable; }, tarnctl::kApplyWriteLockBusy,
       "write lock cannot be made", false, false},
      {"mouse absent", [&] { mouse.Unplug(); }, tarnctl::kApplyMouseAbsent, "not plugged in", true, false},
      {"driver unavailable", [&] { mouse.SetDriverInstalled(false); }, tarnctl::kApplyDriverUnavailable,
       "driver cannot be opened", true, false},
      {"refused by the mouse", [&] { mouse.FailRequest(toOpen + 1); }, tarnctl::kApplyRefused,
       "did not take the button table", true, false},
      {"table not saved", [&] { registry.RefuseWrites(true); }, tarnctl::kApplyNotSaved,
       "the Profile table (HKEY_LOCAL_MACHINE\\Software\\KELVO\\TarnMouse, ConfigInfo) was not saved", true, true},
      // (A read-only Profile 1 alone is saved into the registry instead.)
      {"neither saved",
       [&] {
         registry.RefuseWrites(true);
         files.MakeReadOnly(kProfile1);
       },
       tarnctl::kApplyNotSaved, "nor the Profile file C:\\Tarn\\Profile\\Profile1.cfg was saved", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes whatever the previous case changed, then arrange applies this case's one change;
    // arrange must run last or the reset would undo it.
    fs::remove_all(dir / "C" / "Tarn" / "Profile");
    registry.RefuseWrites(false);
    files.MakeWritable(kProfile1);
    mouse.Plug();
    mouse.SetDriverInstalled(true);
    mouse.ClearLog();
    lock.answer = tarn::LockWait::Held;
    lock.events.clear();
    driver.calls.clear();
    c.arrange();

    const Run run = Apply(document);
    EXPECT_EQ(run.code, c.code) << run.err;
    // A success prints JSON only and nothing on stderr, and the saved profile must carry the
    // document's name.
    if (c.code == 0) {
      EXPECT_EQ(run.err, "");
      const auto json = nlohmann::json::parse(run.out);
      EXPECT_EQ(json["written"], true);
      EXPECT_EQ(json["tableSaved"], true);
      EXPECT_EQ(json["fileSaved"], true);
      EXPECT_TRUE(json.contains("mouse")) << "the virtual mouse's state is shown";
      const auto saved = Saved();
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->profileName, u"Desk");
    } else {
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // The acquire waits 30000 ms, the 30 s the busy message names; a granted lock is released
    // exactly once, a refused one leaves only the acquire.
    const std::vector<std::string> held = {"acquire 30000", "release"}, waited = {"acquire 30000"};
    EXPECT_EQ(lock.events, c.lockHeld ? held : waited);
    // No hold is left over, whatever way the write ended.
    EXPECT_EQ(lock.held, 0);
    EXPECT_EQ(driver.Unlocked(), 0u) << "the driver was used outside the lock";
    if (!c.lockHeld) {
      EXPECT_TRUE(mouse.Log().empty()) << "nothing was sent without the lock";
    }
    // When the mouse did not take the settings, no profile named Desk may be left; the folder was
    // removed above, so Saved normally gives nullopt.
    if (!c.written && c.code != 0) {
      const auto saved = Saved();
      EXPECT_TRUE(!saved || saved->profileName != u"Desk") << "saved what the mouse did not take";
    }
  }
}

}  // namespace
