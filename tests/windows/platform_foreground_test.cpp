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

// A Store app in front: its window is a frame of ApplicationFrameHost.exe with the app's own window, from the
// app's process, inside. The auto-switch must see the app, not the frame every Store app shares.
TEST(Win32Foreground, NamesTheStoreAppInsideItsFrameNotTheFrame) {
  const ChildProcess host(FixtureFile(L"ApplicationFrameHost.exe"));
  ASSERT_TRUE(host.Started());
  HWND frame = nullptr;
  for (int i = 0; i < 250 && !frame; ++i) {
    frame = FindWindowW(L"ApplicationFrameWindow", L"Tarn frame fixture");
    if (!frame) Sleep(20);
  }
  ASSERT_NE(frame, nullptr) << "the frame fixture showed no window";
  const bool front = MakeForeground(frame);
  tarn::Win32Foreground foreground;
  // A frame whose app is not (yet) inside: the frame's own program is all there is.
  const std::u16string empty = foreground.ForegroundProgramName();
  EXPECT_EQ(tarn::ProgramBehindFrame(frame, host.Id()), u"");
  // The app's window, from this process, comes into the frame.
  HWND app = CreateWindowExW(0, L"STATIC", L"app", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(tarn::ProgramBehindFrame(frame, host.Id()), u"windows_tests.exe");
  const std::u16string inside = foreground.ForegroundProgramName();
  DestroyWindow(app);
  PostMessageW(frame, WM_CLOSE, 0, 0);
  if (!front) {
    GTEST_SKIP() << "SKIPPED, the foreground not compared: this system would not bring the frame to the foreground";
  }
  EXPECT_EQ(empty, u"ApplicationFrameHost.exe");
  EXPECT_EQ(inside, u"windows_tests.exe");
}

// A program running elevated or as another user lets this one open it only for limited queries: the name
// must come from such a handle, never from reading the process's memory or modules.
TEST(Win32Foreground, NamesAProcessFromAHandleWithLimitedRights) {
  HANDLE self = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(tarn::ProgramNameOfHandle(self), u"windows_tests.exe");
  CloseHandle(self);

  // Another process, started suspended: it never runs, only its name is asked for.
  {
    const ChildProcess child(StagedFile(L"ScreenGrab.exe"), CREATE_SUSPENDED);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(tarn::ProgramNameOfProcess(child.Id()), u"ScreenGrab.exe");
    child.End();
  }

  // Where Windows gives no name: the idle process, a process id no process has.
  EXPECT_EQ(tarn::ProgramNameOfProcess(0), u"Unknow");
  EXPECT_EQ(tarn::ProgramNameOfProcess(0x7FFFFFFC), u"Unknow");
  EXPECT_EQ(tarn::ProgramNameOfHandle(nullptr), u"Unknow");
}

}  // namespace
