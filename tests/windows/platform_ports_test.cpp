// The Win32 ports against Wine's real registry and file system.

#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/util/text.h"
#include "win/platform/win_files.h"
#include "win/platform/win_keyboard_layout.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_registry.h"
#include "win/platform/thread_stack.h"
#include "win/platform/win_text.h"
#include "windows/components_stage.h"

class RegistryContract : public ::testing::Test {
 protected:
  void SetUp() override {
    base = u"Software\\TarnTest\\" + tarn::Widen(::testing::UnitTest::GetInstance()->current_test_info()->name());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, tarn::ToWide(base).c_str());
  }
  void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\TarnTest"); }

  tarn::Win32Registry registry;
  std::u16string base;
};

class FileContract : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    folder = tarn::FromWide(temp) + u"tarn-files-" +
             tarn::Widen(::testing::UnitTest::GetInstance()->current_test_info()->name());
    RemoveTree(folder);
    ASSERT_TRUE(CreateDirectoryW(tarn::ToWide(folder).c_str(), nullptr));
  }
  void TearDown() override { RemoveTree(folder); }

  std::u16string Path(std::u16string_view name) { return folder + u"\\" + std::u16string(name); }
  // Wine run by root writes read-only files all the same; there the check is skipped.
  bool MakeReadOnly(const std::u16string& path) {
    if (!SetFileAttributesW(tarn::ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY)) return false;
    HANDLE probe = CreateFileW(tarn::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return true;
    CloseHandle(probe);
    return false;
  }
  static void RemoveTree(const std::u16string& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(tarn::ToWide(path + u"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::u16string child = path + u"\\" + tarn::FromWide(name);
        SetFileAttributesW(tarn::ToWide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(child);
        else DeleteFileW(tarn::ToWide(child).c_str());
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
    RemoveDirectoryW(tarn::ToWide(path).c_str());
  }

  tarn::Win32Files files;
  std::u16string folder;
};

#include "shared/file_contract.inc"
#include "shared/registry_contract.inc"

TEST_F(FileContract, OtherFailures) {
  tarn::FileError error = tarn::FileError::None;
  EXPECT_EQ(files.OpenForReading(Path(u"bad<name>.cfg"), error), nullptr);
  EXPECT_EQ(error, tarn::FileError::Other);
}

namespace {

// The pages of this thread's stack from its base up to 16 kB below `position` that are in memory.
int ResidentStackPagesBelow(const void* position) {
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQuery(position, &info, sizeof info)) return -1;
  const auto low = reinterpret_cast<std::uintptr_t>(info.AllocationBase);
  const std::uintptr_t top = (reinterpret_cast<std::uintptr_t>(position) - 16 * 1024) & ~std::uintptr_t{0xFFF};
  std::vector<PSAPI_WORKING_SET_EX_INFORMATION> pages;
  for (std::uintptr_t at = low; at < top; at += 0x1000) {
    PSAPI_WORKING_SET_EX_INFORMATION page{};
    page.VirtualAddress = reinterpret_cast<void*>(at);
    pages.push_back(page);
  }
  if (!QueryWorkingSetEx(GetCurrentProcess(), pages.data(), DWORD(pages.size() * sizeof pages[0]))) return -1;
  int resident = 0;
  for (const auto& page : pages) resident += page.VirtualAttributes.Valid ? 1 : 0;
  return resident;
}

// Recursion that writes `depth` kB of stack and checks it on the way back.
__attribute__((noinline)) bool UseStack(int depth) {
  volatile char block[1024];
  for (int i = 0; i < 1024; ++i) block[i] = char(depth + i);
  const bool deeper = depth <= 1 || UseStack(depth - 1);
  for (int i = 0; i < 1024; ++i)
    if (block[i] != char(depth + i)) return false;
  return deeper;
}

}  // namespace

// A thread gives back the stack it does not use (Wine clears 960 kB of a new thread's stack, which would
// stay resident), keeps what its frames hold, and can still grow its stack afterwards.
TEST(ThreadStack, PagesBelowTheThreadsUseAreGivenBackAndItsFramesKept) {
  int residentAfter = -2;
  bool frameKept = false, grows = false;
  std::thread([&] {
    volatile char frame[16 * 1024];
    for (std::size_t i = 0; i < sizeof frame; ++i) frame[i] = char(i * 7);
    tarn::win::ReleaseStackBelowUse();
    residentAfter = ResidentStackPagesBelow(const_cast<char*>(&frame[0]));
    frameKept = true;
    for (std::size_t i = 0; i < sizeof frame; ++i) frameKept = frameKept && frame[i] == char(i * 7);
    grows = UseStack(512);
    tarn::win::ReleaseStackBelowUse();  // once more after the stack grew: nothing breaks
  }).join();
  EXPECT_EQ(residentAfter, 0);
  EXPECT_TRUE(frameKept);
  EXPECT_TRUE(grows);
}

// Another thread, waiting with a frame of its own and never asking, has its stack given back by the thread
// that asks: its frame kept, the pages below it gone, its stack still growing once it runs again. Twice
// over (a stack given back already is walked again without harm).
TEST(ThreadStack, WaitingThreadsOfTheProcessHaveTheirStacksGivenBack) {
  HANDLE waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(waiting && wake);
  const char* framePosition = nullptr;
  int residentBefore = -2;
  bool frameKept = false, grows = false;
  std::thread other([&] {
    volatile char frame[16 * 1024];
    for (std::size_t i = 0; i < sizeof frame; ++i) frame[i] = char(i * 5);
    grows = UseStack(256);  // pages below the frame used once, as a deep call leaves them
    framePosition = const_cast<char*>(&frame[0]);
    residentBefore = ResidentStackPagesBelow(framePosition);
    SetEvent(waiting);
    WaitForSingleObject(wake, INFINITE);
    frameKept = true;
    for (std::size_t i = 0; i < sizeof frame; ++i) frameKept = frameKept && frame[i] == char(i * 5);
    grows = grows && UseStack(512);
  });
  ASSERT_EQ(WaitForSingleObject(waiting, 10000), WAIT_OBJECT_0);
  Sleep(50);  // into its wait
  tarn::win::ReleaseOtherThreadsStacks();
  tarn::win::ReleaseOtherThreadsStacks();
  // Read from here: the pages of the other thread's stack below its frame, less the margin its calls keep.
  const int residentAfter = ResidentStackPagesBelow(framePosition - 16 * 1024);
  SetEvent(wake);
  other.join();
  CloseHandle(waiting);
  CloseHandle(wake);
  EXPECT_GT(residentBefore, 16);
  EXPECT_EQ(residentAfter, 0);
  EXPECT_TRUE(frameKept);
  EXPECT_TRUE(grows);
}

TEST(Win32KeyboardLayout, CharactersOfTheLayout) {
  tarn::Win32KeyboardLayout layout;
  EXPECT_EQ(layout.CharacterOfKey('A'), std::optional<std::uint8_t>('a'));
  EXPECT_EQ(layout.CharacterOfKey('7'), std::optional<std::uint8_t>('7'));
  EXPECT_EQ(layout.CharacterOfKey(VK_F1), std::nullopt);
  EXPECT_EQ(layout.CharacterOfKey(VK_LSHIFT), std::nullopt);
}

// Each Apply reaches the system's pointer options, also when a value is already there (then it is not set
// again), and the program's window is told of both every time.
TEST(Win32PointerSettings, EveryApplyLeavesTheSystemWithTheValuesAndTellsTheWindow) {
  int savedMouse[3] = {};
  int savedSpeed = 10;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSE, 0, savedMouse, 0));
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &savedSpeed, 0));
  RecordingWindow window(WM_WININICHANGE);
  tarn::Win32PointerSettings pointer;
  pointer.SetNotifyWindow(window.window());
  struct Case {
    bool precision;
    std::uint32_t speed;
  };
  for (const Case c : {Case{true, 5}, Case{true, 5}, Case{false, 12}, Case{true, 12}, Case{true, 20}}) {
    window.received.clear();
    pointer.ApplyPointerSettings(c.precision, c.speed);
    int mouse[3] = {};
    int speed = 0;
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
    SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0);
    EXPECT_EQ(mouse[2], c.precision ? 1 : 0) << c.precision << " " << c.speed;
    // Wine keeps no pointer speed (it reads back 0); Windows gives back what was set.
    if (speed != 0) {
      EXPECT_EQ(speed, int(c.speed)) << c.precision << " " << c.speed;
    }
    ASSERT_EQ(window.received.size(), 2u) << c.precision << " " << c.speed;
    EXPECT_EQ(window.received[0].wParam, WPARAM(SPI_SETMOUSE));
    EXPECT_EQ(window.received[1].wParam, WPARAM(SPI_SETMOUSESPEED));
  }
  SystemParametersInfoW(SPI_SETMOUSE, 0, savedMouse, SPIF_UPDATEINIFILE);
  SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(std::intptr_t(savedSpeed)), SPIF_UPDATEINIFILE);
}
