// The start at logon without the mouse waits quietly for it: a message-only window hears the device
// arrival and the wait ends only when the mouse itself is there.

#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/portable_semaphores.h"
#include "virtual_mouse/virtual_mouse.h"
#include "win/app/mouse_arrival.h"
#include "win/virtual/virtual_control.h"

namespace tarn::win {
namespace {

// An arrival of some other USB device, as Windows broadcasts it.
void SendOtherArrival(HWND window) {
  const wchar_t name[] = L"\\\\?\\USB#VID_046D&PID_C52B#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  std::vector<std::uint8_t> bytes(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + sizeof(name));
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
  broadcast->dbcc_size = DWORD(bytes.size());
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  std::memcpy(broadcast->dbcc_name, name, sizeof(name));
  SendMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(broadcast));
}

class MouseArrivalTest : public ::testing::Test {
 protected:
  // Starts the wait on a thread of its own, as the program's main thread would run it; returns once its
  // window is registered.
  void StartWaiting(HANDLE quit = nullptr) {
    result = std::async(std::launch::async, [this, quit] {
      threadId = GetCurrentThreadId();
      return WaitForMouseArrival(
          mouse,
          [this](HWND window) {
            control.SetDeviceWindow(window);
            if (window) waitWindow = window;
          },
          quit);
    });
    for (int i = 0; i < 500 && !waitWindow; ++i) Sleep(10);
    ASSERT_NE(waitWindow.load(), nullptr);
  }
  bool Ended() { return result.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready; }

  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  VirtualControl control{mouse};
  std::atomic<HWND> waitWindow{nullptr};
  std::atomic<DWORD> threadId{0};
  std::future<bool> result;
};

TEST_F(MouseArrivalTest, TheWaitEndsWhenTheMouseArrivesAndNotBefore) {
  mouse.Unplug();
  StartWaiting();
  const HWND window = waitWindow;
  EXPECT_EQ(GetParent(window), nullptr);
  EXPECT_FALSE(IsWindowVisible(window)) << "nothing on screen while waiting";
  SendOtherArrival(window);
  EXPECT_FALSE(Ended()) << "another device's arrival does not end the wait";
  control.Execute("plug");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(result.get());
  EXPECT_FALSE(IsWindow(window)) << "the waiting window is gone once the program starts";
}

TEST_F(MouseArrivalTest, AMousePluggedBeforeTheRegistrationIsNotMissed) {
  // Plugged between the start's look and the wait: no arrival comes, yet the wait must end.
  EXPECT_TRUE(WaitForMouseArrival(mouse, nullptr));
}

TEST_F(MouseArrivalTest, ToldToQuitTheWaitEndsWithoutTheMouse) {
  mouse.Unplug();
  StartWaiting();
  PostThreadMessageW(threadId, WM_QUIT, 0, 0);
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(result.get());
}

// The installer's request (its event set) ends the wait too; until then the wait still hears the arrival.
TEST_F(MouseArrivalTest, TheInstallersRequestEndsTheWaitAndNothingElseDoes) {
  HANDLE request = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  mouse.Unplug();
  StartWaiting(request);
  SendOtherArrival(waitWindow);
  EXPECT_FALSE(Ended()) << "another device's arrival does not end the wait";
  SetEvent(request);
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(result.get());

  // With the request never set, the mouse still ends it.
  waitWindow = nullptr;
  StartWaiting(request);
  control.Execute("plug");
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(result.get());
  CloseHandle(request);
}

}  // namespace
}  // namespace tarn::win
