#pragma once
// The launcher's order of steps (TarnLaunch.exe), over the Windows calls it makes, so that a test can answer
// them: wake a copy running in this session; else, for an administrator under UAC, the start-at-logon task
// and a wake of the copy it starts; else the shell's start, which asks for the rights.

#include <windows.h>

#include <functional>

namespace tarn::win {

struct LaunchPorts {
  // The running copy's main window in this session, waited for up to the given milliseconds; null if none.
  std::function<HWND(DWORD)> runningCopy;
  // The user is an administrator whose elevated token UAC keeps apart.
  std::function<bool()> filteredAdministrator;
  // Runs the start-at-logon task; false when it is not set up or cannot run.
  std::function<bool()> runStartTask;
  // Asks the copy to show its window.
  std::function<void(HWND)> wake;
  // Starts the program through the shell; false when it did not start (the user declined, or it is missing).
  std::function<bool()> startProgram;
};

// How long a copy started by the task gets to make its window.
inline constexpr DWORD kTaskStartWaitMs = 20000;

// Takes the steps; the launcher's exit code (0 done, 1 the program could not be started).
int Launch(const LaunchPorts& ports);

}  // namespace tarn::win
