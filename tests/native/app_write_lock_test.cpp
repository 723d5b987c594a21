// The write lock around the session's writes: every write of the program (Apply, Reset, the automatic
// switch) holds it from before its first request to the driver until after its last, and gives it back
// whichever way the write ends.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "core/app/session.h"
#include "native/session_fixture.h"
#include "shared/recording_write_lock.h"

namespace {

// The program's session over the virtual mouse, started as the main window starts it, with a recording
// lock; the driver notes which calls came while the lock was held.
class WriteLockTest : public tarn::testing::SessionFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.StartDriverLink({}));
    ASSERT_TRUE(session.OpenDevice());
    session.LoadSettings();
    session.Bar().ShowLoadedProfiles();
    Forget();
  }
  void Forget() {
    lock.events.clear();
    driver.calls.clear();
  }
  std::string ProfileFile() const {
    std::ifstream in(dir / "C" / "Tarn" / "Profile" / "Profile1.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  tarn::RecordingWriteLock lock;
  tarn::LockWatchedDriver driver{mouse, lock};
  tarn::SettingsState settings;
  tarn::Session session{Ports(driver, &lock), settings, language, u"C:\\Tarn\\"};
};

const std::vector<std::string> kHeldOnce = {"acquire 30000", "release"};

TEST_F(WriteLockTest, EveryWriteOfTheProgramHoldsTheLockForAllItsRequests) {
  // The driver went missing, so a write of the current Profile is owed for when it opens again.
  const auto oweAWrite = [&] {
    session.Channel().CloseDriver();
    mouse.SetDriverInstalled(false);
    ASSERT_FALSE(session.OpenDevice());
    ASSERT_TRUE(session.WriteOwed());
    mouse.SetDriverInstalled(true);
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> write;
    bool opensFirst;  // the driver's opening and setup request come first, outside the write
  };
  const Case cases[] = {
      {"Apply", [] {}, [&] { session.Bar().Apply(u"Mine"); }, false},
      {"Reset", [] {}, [&] { session.Bar().Reset(); }, false},
      {"automatic switch",
       [&] {
         auto& entry = settings.profiles.entries[1];
         entry.autoSwitch = 1;
         entry.programPath = u"explorer.exe";
       },
       [&] {
         ASSERT_TRUE(session.Bar().AutoSwitchTick());
         EXPECT_EQ(settings.currentProfile, 1u);
       },
       false},
      {"owed write, the driver retried", oweAWrite, [&] { ASSERT_TRUE(session.RetryDriver()); }, true},
      {"owed write, the mouse arrived", oweAWrite, [&] { ASSERT_TRUE(session.DeviceArrived()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    Forget();
    const std::size_t before = mouse.Log().size();
    c.write();
    EXPECT_GT(mouse.Log().size(), before) << "the write reached the mouse";
    EXPECT_EQ(lock.events, kHeldOnce);
    EXPECT_GT(driver.Locked(), 0u);
    const std::size_t write = c.opensFirst ? driver.calls.find('L') : 0;
    EXPECT_EQ(driver.calls.find('U', write), std::string::npos) << "a request of the write outside the lock: "
                                                                << driver.calls;
    EXPECT_EQ(lock.held, 0);
  }
}

TEST_F(WriteLockTest, TheLockIsGivenBackWhicheverWayAWriteEnds) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    tarn::WriteFailure failure;
  };
  const Case cases[] = {
      {"written", [] {}, tarn::WriteFailure::None},
      {"refused by the mouse", [&] { mouse.FailRequest(1); }, tarn::WriteFailure::Refused},
      {"driver unavailable",
       [&] {
         session.Channel().CloseDriver();
         mouse.SetDriverInstalled(false);
       },
       tarn::WriteFailure::DriverUnavailable},
      {"mouse absent", [&] { mouse.Unplug(); }, tarn::WriteFailure::MouseAbsent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mouse.Plug();
    mouse.SetDriverInstalled(true);
    if (!session.Channel().IsOpen()) {
      ASSERT_TRUE(session.OpenDevice());
    }
    c.arrange();
    Forget();
    const tarn::WriteResult result = session.Writer().Write(true);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(lock.events, kHeldOnce);
    EXPECT_EQ(lock.held, 0);
    EXPECT_EQ(driver.Unlocked(), 0u) << "a request outside the lock";
  }
}

TEST_F(WriteLockTest, AWriteThatWaitedInVainSendsAndSavesNothing) {
  const std::string fileBefore = ProfileFile();
  const auto tableBefore = registry.Get(tarn::kSettingsKeyPath, u"ConfigInfo");
  ASSERT_FALSE(fileBefore.empty());
  settings.model.profileName = u"Waited";
  lock.answer = tarn::LockWait::TimedOut;
  const std::size_t before = mouse.Log().size();
  const tarn::WriteResult result = session.Writer().Write(true);
  EXPECT_EQ(result.failure, tarn::WriteFailure::Busy);
  EXPECT_FALSE(result.tableSaved);
  EXPECT_FALSE(result.fileSaved);
  EXPECT_EQ(lock.events, std::vector<std::string>{"acquire 30000"}) << "nothing to give back";
  EXPECT_EQ(mouse.Log().size(), before);
  EXPECT_EQ(driver.calls, "");
  EXPECT_EQ(ProfileFile(), fileBefore);
  EXPECT_EQ(registry.Get(tarn::kSettingsKeyPath, u"ConfigInfo"), tableBefore);

  // Apply tells the user why, and keeps the edits for the next try.
  session.Bar().Apply(u"Waited");
  const std::u16string busy = tarn::WriteFailureText(language, tarn::WriteFailure::Busy);
  EXPECT_FALSE(busy.empty());
  EXPECT_EQ(dialogs.infoBoxes, std::vector<std::u16string>{busy});
  EXPECT_EQ(settings.model.profileName, u"Waited");
  EXPECT_EQ(ProfileFile(), fileBefore);
}

// A lock the system would not let the program make must not cost the user the program's own writes.
TEST_F(WriteLockTest, WithoutALockToTakeTheProgramStillWrites) {
  lock.answer = tarn::LockWait::Unavailable;
  settings.model.profileName = u"Unlocked";
  const tarn::WriteResult result = session.Writer().Write(false);
  EXPECT_TRUE(result.Written());
  EXPECT_TRUE(result.tableSaved);
  EXPECT_TRUE(result.fileSaved);
  EXPECT_EQ(lock.events, std::vector<std::string>{"acquire 30000"}) << "nothing to give back";
  EXPECT_GT(driver.Unlocked(), 0u);
}

}  // namespace
