#include <gtest/gtest.h>
#include <windows.h>

#include "win/platform/win_foreground.h"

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
