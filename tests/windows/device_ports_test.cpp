// The device ports against Wine, which has neither the mouse's driver nor the mouse: both answer
// "absent" cleanly. The semaphores and the HID library are real.

#include <gtest/gtest.h>
#include <windows.h>

#include "core/device/device_presence.h"
#include "shared/device_fixture.h"
#include "win/platform/win_clock.h"
#include "win/platform/win_driver.h"
#include "win/platform/win_hid_library.h"
#include "win/platform/win_presence.h"
#include "win/platform/win_semaphores.h"
#include "win/platform/win_text.h"

using namespace tarn;

class SemaphoreContract : public ::testing::Test {
 protected:
  tarn::Win32Semaphores semaphores;
};

#include "shared/semaphore_contract.inc"

namespace {

// The folder of the test program, with a trailing backslash.
std::u16string ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return FromWide(folder.substr(0, folder.rfind(L'\\') + 1));
}

TEST(Win32DevicePorts, WithoutTheDriverTheChannelStaysClosed) {
  Win32Driver driver;
  EXPECT_EQ(driver.Open(kDriverDevicePath), 0u);

  Win32Semaphores semaphores;
  Win32HidLibrary hid(ProgramFolder());  // no Portis.dll beside the suite
  Win32Clock clock;
  DriverChannel channel(driver, semaphores, hid);
  DeviceCommands commands(channel, clock);
  EXPECT_FALSE(channel.StartDriverLink({}));
  EXPECT_FALSE(channel.OpenDriver());
  EXPECT_FALSE(channel.SendSetupRequest());
  const std::uint8_t report[8] = {0x01, 0x01};
  EXPECT_FALSE(channel.SendReport(report));
  EXPECT_FALSE(commands.SendButtonTable({}));
  const MacroRecord macro = MacroOf(1, {Press('A')});
  EXPECT_EQ(commands.EncodeMacro(1, &macro), 2);
  EXPECT_TRUE(channel.CloseDriver());
  EXPECT_FALSE(channel.EventThreadRunning());
}

// The reading minimum waits are measured by: microseconds that never go back and agree with the tick count,
// and a minimum wait that has really passed by it.
TEST(Win32DevicePorts, TheClockMeasuresMinimumWaitsInMicroseconds) {
  Win32Clock clock;
  const std::uint64_t start = clock.Microseconds();
  const std::uint32_t startTick = clock.TickCount();
  for (std::uint32_t wait : {1u, 10u, 20u}) {
    const std::uint64_t before = clock.Microseconds();
    PauseAtLeast(clock, wait);
    EXPECT_GE(clock.Microseconds() - before, std::uint64_t(wait) * 1000) << wait << " ms";
  }
  const std::uint64_t passed = clock.Microseconds() - start;
  const std::uint32_t ticks = clock.TickCount() - startTick;
  // The tick count steps coarsely (15.6 ms on Windows): the two agree within two of its steps.
  EXPECT_LE(passed / 1000, std::uint64_t(ticks) + 32);
  EXPECT_GE(passed / 1000 + 32, std::uint64_t(ticks));
}

TEST(Win32DevicePorts, TheMouseIsNotPresent) {
  Win32Presence presence;
  for (const auto& id : presence.FirstHardwareIds()) EXPECT_FALSE(id.empty());
  EXPECT_FALSE(IsMousePresent(presence));
}


TEST(Win32DevicePorts, HidLibraryIsLoadedByItsFullPathAndCalled) {
  Win32HidLibrary hid(ProgramFolder() + u"fixture\\");
  ASSERT_TRUE(hid.Load());
  const HidHandle handle = hid.OpenHidDevice(kOpenHidArguments);
  EXPECT_NE(handle, 0u);
  HMODULE module = GetModuleHandleW(L"Portis.dll");
  ASSERT_NE(module, nullptr);
  using LastArguments = void(__cdecl*)(DWORD*);
  auto last = reinterpret_cast<LastArguments>(reinterpret_cast<void*>(GetProcAddress(module, "LastArguments")));
  ASSERT_NE(last, nullptr);
  DWORD arguments[8] = {};
  last(arguments);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(arguments[i], kOpenHidArguments[i]) << i;
  hid.CloseHidHandle(handle);
  hid.Unload();
  EXPECT_EQ(GetModuleHandleW(L"Portis.dll"), nullptr);
  EXPECT_EQ(hid.OpenHidDevice(kOpenHidArguments), 0u);
}

TEST(Win32DevicePorts, EventsArriveThroughAWindowsSemaphore) {
  FakeClock clock;
  Win32Semaphores semaphores;
  VirtualMouse mouse(clock, semaphores);
  FakeHidLibrary hid;
  EventSink events;
  DriverChannel channel(mouse, semaphores, hid);
  DeviceCommands commands(channel, clock);
  ASSERT_TRUE(channel.StartDriverLink([&](std::uint32_t word) { events(word); }));
  ASSERT_TRUE(channel.OpenDriver());
  ButtonTable table{};
  table[3] = 0x00D30006;
  ASSERT_TRUE(commands.SendButtonTable(table));
  ASSERT_TRUE(mouse.PressButton(3));
  const auto words = events.WaitFor(1);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_TRUE(IsHostEventWord(words[0]));
  EXPECT_EQ(HostEventByte(words[0]), 0xD3);
  channel.CloseDriver();
  EXPECT_TRUE(mouse.Violations().empty());
}

}  // namespace
