// The Start-menu launcher's order of steps, with each Windows call answered by the test: a running copy is
// woken and nothing else happens; an administrator under UAC has the logon task start the program and its
// window woken; everyone else gets the shell's start (the one that asks for the rights).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/app/launch.h"

namespace tarn::win {
namespace {

TEST(Launcher, WakesARunningCopyElseTheTaskForAFilteredAdministratorElseTheShell) {
  const HWND running = reinterpret_cast<HWND>(0x1234), fromTask = reinterpret_cast<HWND>(0x5678);
  struct Case {
    const char* what;
    bool copyRuns, filteredAdministrator, taskRuns, taskCopyShows, shellStarts;
    std::string steps;  // what the launcher asked for, in order
    int exitCode;
  };
  const Case cases[] = {
      {"a copy runs: woken, no prompt", true, true, true, true, true, "look wake:running", 0},
      {"a standard user: the shell asks", false, false, true, true, true, "look admin shell", 0},
      {"an administrator under UAC: the task", false, true, true, true, true,
       "look admin task wait wake:task", 0},
      {"no task set up: the shell asks", false, true, false, true, true, "look admin task shell", 0},
      {"the task's copy never shows: the shell", false, true, true, false, true, "look admin task wait shell", 0},
      {"the shell's start declined", false, false, false, false, false, "look admin shell", 1},
  };
  for (const Case& c : cases) {
    std::string steps;
    auto step = [&steps](const std::string& name) { steps += (steps.empty() ? "" : " ") + name; };
    const LaunchPorts ports{
        [&](DWORD waitMs) -> HWND {
          step(waitMs == 0 ? "look" : "wait");
          if (waitMs == 0) return c.copyRuns ? running : nullptr;
          EXPECT_EQ(waitMs, kTaskStartWaitMs) << c.what;
          return c.taskCopyShows ? fromTask : nullptr;
        },
        [&] {
          step("admin");
          return c.filteredAdministrator;
        },
        [&] {
          step("task");
          return c.taskRuns;
        },
        [&](HWND window) { step(window == running ? "wake:running" : window == fromTask ? "wake:task" : "wake:?"); },
        [&] {
          step("shell");
          return c.shellStarts;
        },
    };
    EXPECT_EQ(Launch(ports), c.exitCode) << c.what;
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

}  // namespace
}  // namespace tarn::win
