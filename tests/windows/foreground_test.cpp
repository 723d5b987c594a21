#include <gtest/gtest.h>
#include <windows.h>

#include "win/platform/win_foreground.h"
#include "windows/components_stage.h"

TEST(Win32Foreground, NamesTheProgramOfTheForegroundWindow) {
  HWND window = CreateWindowExW(0, L"STATIC", L"foreground", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  tarn::Win32Foreground foreground;
  if (GetForegroundWindow() == window) {
    EXPECT_EQ(foreground.ForegroundProgramName(), u"windows_tests.exe");
  }
  DestroyWindow(window);
  const auto name = foreground.ForegroundProgramName();
  EXPECT_FALSE(name.empty());
}

// A program running elevated or as another user lets this one open it only for limited queries: the name
// must come from such a handle, never from reading the process's memory or modules.
TEST(Win32Foreground, NamesAProcessFromAHandleWithLimitedRights) {
  HANDLE self = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(tarn::ProgramNameOfHandle(self), u"windows_tests.exe");
  CloseHandle(self);

  // Another process, started suspended: it never runs, only its name is asked for.
  const std::wstring path = StagedFile(L"ScreenGrab.exe");
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, &startup, &child));
  EXPECT_EQ(tarn::ProgramNameOfProcess(child.dwProcessId), u"ScreenGrab.exe");
  TerminateProcess(child.hProcess, 0);
  WaitForSingleObject(child.hProcess, 5000);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  // Where Windows gives no name: the idle process, a process id no process has.
  EXPECT_EQ(tarn::ProgramNameOfProcess(0), u"Unknow");
  EXPECT_EQ(tarn::ProgramNameOfProcess(0x7FFFFFFC), u"Unknow");
  EXPECT_EQ(tarn::ProgramNameOfHandle(nullptr), u"Unknow");
}
