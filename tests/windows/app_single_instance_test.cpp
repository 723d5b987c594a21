// One copy per machine: the mark is machine-wide and every user may see it; a second start learns whether
// the running copy is in its own session.

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "win/app/single_instance.h"
#include "win/shell/app_messages.h"
#include "windows/components_stage.h"

namespace tarn::win {
namespace {

TEST(InstanceMark, IsMachineWideAndEveryUserMayWaitOnIt) {
  EXPECT_EQ(std::wstring(kInstanceMutexName).rfind(L"Global\\", 0), 0u) << "a name of this session only";
  const std::wstring name = L"Global\\TarnInstanceTest" + std::to_wstring(GetCurrentProcessId());
  InstanceMark first(name.c_str());
  ASSERT_NE(first.Handle(), nullptr);
  EXPECT_FALSE(first.Existed());
  {
    InstanceMark second(name.c_str());
    EXPECT_TRUE(second.Existed());
  }
  // Opened as a start by any user opens it: to wait on it.
  HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
  EXPECT_NE(seen, nullptr);
  if (seen) CloseHandle(seen);
  // Its access list lets everyone (WD) synchronise and query it, and no more.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  ASSERT_EQ(GetSecurityInfo(first.Handle(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                            nullptr, &descriptor),
            ERROR_SUCCESS);
  LPWSTR text = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, &text, nullptr));
  const std::wstring sddl = text;
  LocalFree(text);
  LocalFree(descriptor);
  EXPECT_NE(sddl.find(L"(A;;0x100001;;;WD)"), std::wstring::npos) << std::string(sddl.begin(), sddl.end());
}

TEST(InstanceMark, ASecondStartFindsTheRunningCopyInItsSession) {
  // No process of that name: nothing is known.
  EXPECT_FALSE(OtherCopyInThisSession(L"no-such-program-1234.exe").has_value());
  // This process alone is not "another" copy.
  EXPECT_FALSE(OtherCopyInThisSession(L"windows_tests.exe").has_value());
  // Another process of a program, started by this user here: in this session.
  const ChildProcess child(FixtureFile(L"ApplicationFrameHost.exe"), CREATE_SUSPENDED);
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(OtherCopyInThisSession(L"applicationframehost.EXE"), std::optional<bool>(true));
  child.End();
}

}  // namespace
}  // namespace tarn::win
