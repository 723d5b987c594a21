// The foreground port: the program name of the window in front, and of a process opened with limited
// rights.

#include <gtest/gtest.h>
#include <windows.h>

#include "win/platform/win_foreground.h"
#include "windows/components_stage.h"

namespace {

// Brings `window` to the foreground as a program the user started would: the system may refuse a plain
// SetForegroundWindow from a process that is not in front, so the input of the thread in front is joined
// for the call. True once the window is in front.
bool MakeForeground(HWND window) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const HWND front = GetForegroundWindow();
    const DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    const bool attached = frontThread != 0 && frontThread != ownThread && AttachThreadInput(frontThread, ownThread, TRUE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    if (attached) AttachThreadInput(frontThread, ownThread, FALSE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (GetForegroundWindow() == window) return true;
    Sleep(20);
  }
  return false;
}

TEST(Win32Foreground, NamesTheProgramOfTheForegroundWindow) {
  HWND window = CreateWindowExW(0, L"STATIC", L"foreground", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const bool front = MakeForeground(window);
  tarn::Win32Foreground foreground;
  const std::u16string name = foreground.ForegroundProgramName();
  DestroyWindow(window);
  EXPECT_FALSE(foreground.ForegroundProgramName().empty()) << "another window or none: a name or the unknown name";
  if (!front) {
    GTEST_SKIP() << "SKIPPED, NOTHING COMPARED: this system would not bring the test's window to the foreground "
                    "(after 50 tries the foreground window is still another one)";
  }
  EXPECT_EQ(name, u"windows_tests.exe");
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

}  // namespace
