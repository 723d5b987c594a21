// What the mouse's buttons start (programs, documents, folders, screenshots) runs with the user's own rights:
// an elevated program hands the start to the desktop's shell and starts it itself only where that cannot be
// asked; a program that is not elevated starts it itself.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win/app/com_apartment.h"
#include "win/platform/win_shell.h"
#include "windows/components_stage.h"

namespace tarn {
namespace {

class RecordingLauncher final : public Launcher {
 public:
  RecordingLauncher(std::string name, std::vector<std::string>& log, bool works)
      : name_(std::move(name)), log_(log), works_(works) {}
  bool Launch(const std::wstring& file, const std::wstring& parameters) override {
    std::string entry = name_ + ":";
    for (wchar_t c : file + L"|" + parameters) entry += char(c);
    log_.push_back(entry);
    return works_;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool works_;
};

TEST(Win32Shell, AnElevatedProgramStartsThingsThroughTheDesktopShell) {
  const struct {
    const char* name;
    bool elevated, desktopWorks;
    std::vector<std::string> expected;
  } cases[] = {
      {"not elevated: itself, as the user it runs as", false, true,
       {"own:C:\\Games\\game.exe|", "own:C:\\My Files\\notes.txt|", "own:C:\\Tarn\\ScreenGrab.exe|-t region -p"}},
      {"elevated: the desktop's shell", true, true,
       {"desktop:C:\\Games\\game.exe|", "desktop:C:\\My Files\\notes.txt|",
        "desktop:C:\\Tarn\\ScreenGrab.exe|-t region -p"}},
      {"elevated without a desktop shell: itself after all", true, false,
       {"desktop:C:\\Games\\game.exe|", "own:C:\\Games\\game.exe|", "desktop:C:\\My Files\\notes.txt|",
        "own:C:\\My Files\\notes.txt|", "desktop:C:\\Tarn\\ScreenGrab.exe|-t region -p",
        "own:C:\\Tarn\\ScreenGrab.exe|-t region -p"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    RecordingLauncher desktop("desktop", log, c.desktopWorks), own("own", log, true);
    Win32Shell shell([&] { return c.elevated; }, desktop, own);
    shell.Open(u"C:\\Games\\game.exe");
    shell.Open(u"\"C:\\My Files\\notes.txt\"");  // quoted as a command line has it
    shell.StartProgram(u"C:\\Tarn\\ScreenGrab.exe", u"\"C:\\Tarn\\ScreenGrab.exe\" -t region -p");
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(Win32Shell, ParametersAreWhatFollowsTheProgram) {
  const struct {
    const wchar_t* commandLine;
    const wchar_t* program;
    const wchar_t* parameters;
  } cases[] = {
      {L"\"C:\\Tarn\\ScreenGrab.exe\" -t desktop -p", L"C:\\Tarn\\ScreenGrab.exe", L"-t desktop -p"},
      {L"\"C:\\Tarn\\ScreenGrab.exe\"", L"C:\\Tarn\\ScreenGrab.exe", L""},
      {L"C:\\Tarn\\ScreenGrab.exe  -t window", L"C:\\Tarn\\ScreenGrab.exe", L"-t window"},
      {L"C:\\Tarn\\ScreenGrab.exe2 -t window", L"C:\\Tarn\\ScreenGrab.exe", L"C:\\Tarn\\ScreenGrab.exe2 -t window"},
      {L"-t desktop", L"C:\\Tarn\\ScreenGrab.exe", L"-t desktop"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParametersOf(c.commandLine, c.program), c.parameters) << c.commandLine;
}

// The real desktop shell, where the system has one: it starts a program (the frame fixture, which shows a
// window) in a process of the user's, not in this one.
TEST(Win32Shell, TheDesktopShellStartsAProgram) {
  win::ComApartment com;
  const std::wstring program = FixtureFile(L"ApplicationFrameHost.exe");
  DesktopLauncher desktop;
  if (!desktop.Launch(program, L"")) {
    GTEST_SKIP() << "SKIPPED, NOTHING STARTED: this system has no desktop shell to ask (Wine's desktop does not "
                    "give out its shell view); the elevated program starts things itself here";
  }
  HWND frame = nullptr;
  for (int i = 0; i < 250 && !frame; ++i) {
    frame = FindWindowW(L"ApplicationFrameWindow", L"Tarn frame fixture");
    if (!frame) Sleep(20);
  }
  ASSERT_NE(frame, nullptr) << "the desktop shell said yes but nothing started";
  DWORD process = 0;
  GetWindowThreadProcessId(frame, &process);
  EXPECT_NE(process, GetCurrentProcessId());
  PostMessageW(frame, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace tarn
