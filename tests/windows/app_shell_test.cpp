// The application shell's own pieces: where the program thinks it lives, loading the key-hook library,
// and the virtual build's control channel.

#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>
#include <aclapi.h>

#include <string>
#include <vector>

#include "core/device/device_commands.h"
#include "core/device/device_presence.h"
#include "core/device/driver_channel.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/portable_semaphores.h"
#include "core/util/text.h"
#include "virtual_mouse/virtual_mouse.h"
#include "win/app/application.h"
#include "win/platform/win_text.h"
#include "win/shell/hook_library.h"
#include "win/virtual/virtual_control.h"
#include "windows/components_stage.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

TEST(AppDirectory, IsTheFolderUpToTheLastBackslash) {
  struct Case {
    std::u16string path, folder;
  };
  const std::u16string deep = u"C:\\" + std::u16string(300, u'a') + u"\\TarnConfig.exe";
  const std::u16string longest = u"C:\\" + std::u16string(255, u'b') + u"\\";  // 259 characters
  const Case cases[] = {
      {u"C:\\Program Files\\Kelvo\\TarnConfig.exe", u"C:\\Program Files\\Kelvo\\"},
      {u"\\\\server\\share\\TarnConfig.exe", u"\\\\server\\share\\"},
      {u"TarnConfig.exe", u""},
      {longest + u"x.exe", longest},
      // A folder that does not fit is never cut into a wrong, shorter one.
      {deep, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << ToUtf8(c.path);
}

// A folder of its own under the temporary folder, with a trailing backslash.
std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

TEST(HookLibrary, ReportsMissingIncompleteAndLoaded) {
  HookLibrary missing;
  EXPECT_EQ(missing.Load(TempFolder(L"tarn-no-harpin")), HookLibrary::LoadResult::Missing);
  EXPECT_FALSE(missing.HasInstall());
  missing.InstallHook();  // skipped, not a crash
  missing.SetHookStatus(true);

  // A library of that name without the four entry points.
  const std::wstring impostor = TempFolder(L"tarn-impostor-harpin");
  CopyFileW(StagedFile(L"Portis.dll").c_str(), (impostor + L"Harpin.dll").c_str(), FALSE);
  HookLibrary incomplete;
  EXPECT_EQ(incomplete.Load(impostor), HookLibrary::LoadResult::Incomplete);
  EXPECT_FALSE(incomplete.HasStatus());

  const std::wstring stage = StagedFile(L"");
  HookLibrary loaded;
  EXPECT_EQ(loaded.Load(stage), HookLibrary::LoadResult::Loaded);
  EXPECT_TRUE(loaded.HasInstall());
  EXPECT_TRUE(loaded.HasStatus());
}

// Records the device notifications the control channel delivers.
class DeviceWindow : public CWnd {
 public:
  struct Notice {
    WPARAM event;
    DWORD type;
    std::u16string name;
  };
  std::vector<Notice> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DEVICECHANGE) {
      const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
      notices.push_back({wParam, broadcast->dbcc_devicetype, FromWide(broadcast->dbcc_name)});
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class VirtualControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowClass();
    ASSERT_TRUE(window.CreateEx(WS_EX_TOOLWINDOW, kWindowClass, L"devices", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    control.SetDeviceWindow(window);
  }
  void TearDown() override { window.DestroyWindow(); }

  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  VirtualControl control{mouse};
  DeviceWindow window;
};

TEST_F(VirtualControlTest, UnplugAndPlugMoveTheMouseAndTellTheRegisteredWindow) {
  EXPECT_EQ(control.Execute("unplug"), "ok");
  EXPECT_FALSE(mouse.Plugged());
  EXPECT_FALSE(IsMousePresent(mouse));
  EXPECT_EQ(control.Execute("plug"), "ok");
  EXPECT_TRUE(mouse.Plugged());
  ASSERT_EQ(window.notices.size(), 2u);
  EXPECT_EQ(window.notices[0].event, WPARAM(DBT_DEVICEREMOVECOMPLETE));
  EXPECT_EQ(window.notices[1].event, WPARAM(DBT_DEVICEARRIVAL));
  for (const auto& notice : window.notices) {
    EXPECT_EQ(notice.type, DWORD(DBT_DEVTYP_DEVICEINTERFACE));
    // The program reacts only to names that carry the mouse's ids.
    EXPECT_TRUE(ContainsIgnoringCase(notice.name, kMouseHardwareId));
  }
}

TEST_F(VirtualControlTest, AnswersEveryCommandAndRefusesBadOnes) {
  struct Case {
    const char* command;
    const char* answerStart;
  };
  const Case cases[] = {
      {"press 3", "ok not reported"},  // no host-event code and no semaphore registered
      {"press 16", "error"},           {"press", "error"},  {"press -1", "error"}, {"press 99999999999", "error"},
      {"fail 1", "ok"},                {"fail 0", "error"}, {"fail x", "error"},   {"state", "ok {"},
      {"log", "ok ["},                 {"", "error"},       {"reboot", "error"},
      {"driver off", "ok"},            {"driver on", "ok"}, {"driver", "error"},   {"driver maybe", "error"},
      // Words apart by any blanks, as a shell or a pipe hands them over.
      {" press\t 3\r\n", "ok not reported"}, {"press 3x", "error"}, {"dpi 47", "error"}, {"dpi", "error"},
  };
  for (const Case& c : cases) {
    const std::string answer = control.Execute(c.command);
    EXPECT_EQ(answer.rfind(c.answerStart, 0), 0u) << c.command << " -> " << answer;
  }
  EXPECT_TRUE(window.notices.empty());
}

// A missing driver keeps the mouse on USB (presence, no notification) while its control device cannot be
// opened; installed again, it opens.
TEST_F(VirtualControlTest, TheDriverCanBeMissingWhileTheMouseIsPlugged) {
  EXPECT_EQ(control.Execute("driver off"), "ok");
  EXPECT_TRUE(IsMousePresent(mouse));
  EXPECT_EQ(mouse.Open(kDriverDevicePath), 0u);
  EXPECT_EQ(control.Execute("driver on"), "ok");
  const DriverHandle handle = mouse.Open(kDriverDevicePath);
  EXPECT_NE(handle, 0u);
  mouse.Close(handle);
  EXPECT_TRUE(window.notices.empty());
}

TEST_F(VirtualControlTest, StateIsTheMouseStateJson) {
  EXPECT_EQ(control.Execute("state"), "ok " + mouse.StateJson());
}

TEST_F(VirtualControlTest, StatsTellWhatTheMouseGotSinceTheLastStatsAndTheProgramsFigures) {
  FakeHidLibrary hid;
  DriverChannel channel(mouse, semaphores, hid);
  ASSERT_TRUE(channel.StartDriverLink({}));
  ASSERT_TRUE(channel.OpenDriver());
  ASSERT_TRUE(channel.SendReport(ReportRateReport(2)));
  ASSERT_TRUE(channel.SendReport(ButtonTableReport()));
  channel.SendReport(ReportRateReport(4));  // the button table's data never came: a violation

  const std::string first = control.Execute("stats");
  ASSERT_EQ(first.rfind("ok {", 0), 0u) << first;
  EXPECT_NE(first.find("\"rates\":[2,4]"), std::string::npos) << first;
  EXPECT_NE(first.find("\"buttonTables\":1"), std::string::npos) << first;
  EXPECT_NE(first.find("report 01 while 64 bytes of the previous data block are missing"), std::string::npos) << first;
  // Each figure is read for real, under Wine too (where several Windows calls answer 0).
  for (const char* figure : {"gdiObjects", "userObjects", "windows", "handles", "privateBytes"}) {
    EXPECT_EQ(first.find("\"" + std::string(figure) + "\":0,"), std::string::npos) << figure << ": " << first;
  }

  const std::string second = control.Execute("stats");
  EXPECT_NE(second.find("\"requests\":0,\"buttonTables\":0,\"rates\":[],\"violations\":[]"), std::string::npos)
      << second;
  channel.CloseDriver();
}

TEST_F(VirtualControlTest, TimingsAreTheLastOnesOrAnErrorBeforeTheFirstAndAReopenIsAnsweredOnce) {
  EXPECT_EQ(control.Execute("timing"), "error: no Apply yet");
  EXPECT_EQ(control.Execute("reopen"), "error: no reopen yet");
  control.SetLastApply(812, 790, 4);
  control.SetLastApply(815, 791, 5);
  EXPECT_EQ(control.Execute("timing"), "ok {\"elapsed_ms\": 815, \"paused_ms\": 791, \"closing_ms\": 5}");
  // Each figure is kept apart from the other.
  EXPECT_EQ(control.Execute("reopen"), "error: no reopen yet");
  control.SetLastReopen(64);
  control.SetLastReopen(41);
  EXPECT_EQ(control.Execute("reopen"), "ok {\"reopen_ms\": 41}");
  EXPECT_EQ(control.Execute("reopen"), "error: no reopen yet") << "a reopen is answered once";
  EXPECT_EQ(control.Execute("timing"), "ok {\"elapsed_ms\": 815, \"paused_ms\": 791, \"closing_ms\": 5}");
}

// A client of the control pipe, as vmouse.exe is one.
class PipeClient {
 public:
  bool Connect() { return (pipe_ = ConnectControlPipe()) != INVALID_HANDLE_VALUE; }
  std::string Ask(const std::string& command) { return AskControlPipe(pipe_, command).value_or("(no answer)"); }
  HANDLE Handle() const { return pipe_; }
  ~PipeClient() {
    if (pipe_ != INVALID_HANDLE_VALUE) CloseHandle(pipe_);
  }

 private:
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

TEST_F(VirtualControlTest, ThePipeAnswersBadClientsAndIsNeverHeldByOne) {
  ASSERT_TRUE(control.Start());
  {
    PipeClient client;
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(client.Ask("state"), "ok " + mouse.StateJson());
  }
  {
    PipeClient client;
    ASSERT_TRUE(client.Connect());
    const std::string answer = client.Ask(std::string(70000, 'p'));
    EXPECT_EQ(answer.rfind("error", 0), 0u) << "an oversized command: " << answer.substr(0, 80);
  }
  {
    // One client connects and says nothing: the next is served once the server stops waiting for it.
    PipeClient silent, next;
    ASSERT_TRUE(silent.Connect());
    ASSERT_TRUE(next.Connect());
    EXPECT_EQ(next.Ask("state").rfind("ok {", 0), 0u);
  }
  {
    // Stopping while a client holds the pipe silently ends at once rather than waiting for the client.
    PipeClient silent;
    ASSERT_TRUE(silent.Connect());
    control.Stop();
  }
}

TEST_F(VirtualControlTest, OnlyThisUserMayOpenThePipe) {
  ASSERT_TRUE(control.Start());
  PipeClient client;
  ASSERT_TRUE(client.Connect());
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(client.Handle(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    GTEST_SKIP() << "this system does not tell a pipe's access list";
  }
  ASSERT_NE(dacl, nullptr) << "no access list lets everybody in";
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::uint8_t> user(size);
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
  CloseHandle(token);
  const PSID me = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  std::vector<std::string> granted;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    const PSID sid = &allowed->SidStart;
    granted.push_back(EqualSid(sid, me) ? "me" : IsWellKnownSid(sid, WinLocalSystemSid) ? "system" : "other");
  }
  LocalFree(descriptor);
  EXPECT_EQ(granted, (std::vector<std::string>{"me", "system"}));
}

}  // namespace
}  // namespace tarn::win
