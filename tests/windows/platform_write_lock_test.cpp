// The write lock as a named mutex under Wine: one holder at a time across handles and threads (as across
// processes), a bounded wait, a dead holder's lock taken over, and an access list for administrators and
// the system only; and the rights check that tarnctl apply asks first.

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "win/platform/win_rights.h"
#include "win/platform/win_write_lock.h"

namespace {

using Clock = std::chrono::steady_clock;

// A name of this test's own, in the same namespace as the program's lock.
std::wstring LockName() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return L"Global\\TarnTestWriteLock-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::wstring(test.begin(), test.end());
}

TEST(Win32WriteLock, ASecondHolderWaitsUntilTheFirstReleases) {
  tarn::Win32WriteLock first(LockName()), second(LockName());
  ASSERT_EQ(first.Acquire(1000), tarn::LockWait::Held);
  std::atomic<bool> released{false}, acquired{false};
  tarn::LockWait answer = tarn::LockWait::Unavailable;
  bool sawRelease = false;
  std::thread other([&] {
    answer = second.Acquire(10000);
    sawRelease = released.load();
    acquired = true;
    if (answer == tarn::LockWait::Held) second.Release();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(acquired.load()) << "the second holder did not wait";
  released = true;
  first.Release();
  other.join();
  EXPECT_EQ(answer, tarn::LockWait::Held);
  EXPECT_TRUE(sawRelease);
  // Given back by both: the first takes it again at once.
  EXPECT_EQ(first.Acquire(0), tarn::LockWait::Held);
  first.Release();
}

TEST(Win32WriteLock, AWaitThatRunsOutFailsCleanly) {
  tarn::Win32WriteLock first(LockName()), second(LockName());
  ASSERT_EQ(first.Acquire(1000), tarn::LockWait::Held);
  tarn::LockWait answer = tarn::LockWait::Held;
  Clock::duration waited{};
  std::thread other([&] {
    const auto start = Clock::now();
    answer = second.Acquire(200);
    waited = Clock::now() - start;
  });
  other.join();
  EXPECT_EQ(answer, tarn::LockWait::TimedOut);
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(waited, std::chrono::seconds(5));
  first.Release();
  // The lock that was waited for in vain still works for the next writer.
  std::thread next([&] {
    answer = second.Acquire(1000);
    if (answer == tarn::LockWait::Held) second.Release();
  });
  next.join();
  EXPECT_EQ(answer, tarn::LockWait::Held);
}

// A tarnctl that crashed in the middle of a write must not block the program's writes for good.
TEST(Win32WriteLock, AHolderThatEndedWithoutReleasingLeavesItToTheNext) {
  tarn::Win32WriteLock dead(LockName()), next(LockName());
  std::thread holder([&] { ASSERT_EQ(dead.Acquire(1000), tarn::LockWait::Held); });
  holder.join();
  EXPECT_EQ(next.Acquire(2000), tarn::LockWait::Held);
  next.Release();
}

TEST(Win32WriteLock, OnlyAdministratorsAndTheSystemAreAdmitted) {
  const std::wstring name = LockName();
  tarn::Win32WriteLock lock(name);
  ASSERT_EQ(lock.Acquire(1000), tarn::LockWait::Held);
  lock.Release();
  HANDLE opened = OpenMutexW(READ_CONTROL, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr) << GetLastError();
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD got = GetSecurityInfo(opened, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                    nullptr, &descriptor);
  CloseHandle(opened);
  ASSERT_EQ(got, DWORD(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr) << "no access list lets everybody in";
  std::vector<std::string> admitted;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    const PSID sid = &allowed->SidStart;
    for (const WELL_KNOWN_SID_TYPE outsider : {WinBuiltinUsersSid, WinAuthenticatedUserSid, WinWorldSid})
      EXPECT_FALSE(IsWellKnownSid(sid, outsider)) << "entry " << i << " admits users";
    admitted.push_back(IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ? "administrators"
                       : IsWellKnownSid(sid, WinLocalSystemSid)          ? "system"
                                                                         : "other");
  }
  LocalFree(descriptor);
  EXPECT_EQ(admitted, (std::vector<std::string>{"administrators", "system"}));
}

// tarnctl status tells a running program by its single-instance mutex.
TEST(Win32WriteLock, AMutexIsFoundByItsName) {
  const std::wstring name = L"TarnTestInstance-" + std::to_wstring(GetCurrentProcessId());
  EXPECT_FALSE(tarn::NamedMutexExists(name.c_str()));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_TRUE(tarn::NamedMutexExists(name.c_str()));
  CloseHandle(mutex);
  EXPECT_FALSE(tarn::NamedMutexExists(name.c_str()));
}

// Wine runs everything as an administrator; on Windows the same check refuses an unelevated prompt.
TEST(Win32Rights, WineRunsAsAdministrator) { EXPECT_TRUE(tarn::RunsAsAdministrator()); }

}  // namespace
