#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/shell_port.h"
#include "win/platform/win_library.h"

namespace tarn {

// Starts a program, document or folder (the shell's "open"), with parameters or none. False when it could
// not be asked to.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual bool Launch(const std::wstring& file, const std::wstring& parameters) = 0;
};

// This process starts it: what it starts gets this process's rights.
class OwnLauncher final : public Launcher {
 public:
  bool Launch(const std::wstring& file, const std::wstring& parameters) override;
};

// The desktop's shell (Explorer, which runs as the logged-on user without elevation) starts it: the way
// Windows documents for an elevated program to start another with the user's own rights, so that it sees the
// user's mapped drives, takes drag and drop from Explorer and can hand a request to a copy already running.
// False where there is no desktop shell to ask (another shell, Explorer not running).
class DesktopLauncher final : public Launcher {
 public:
  bool Launch(const std::wstring& file, const std::wstring& parameters) override;
};

// Whether this process runs with an elevated (administrator's) token.
bool ProcessElevated();

class Win32Shell final : public ShellPort {
 public:
  Win32Shell() : Win32Shell(&ProcessElevated, ownDesktop_, ownLauncher_) {}
  // For tests: the elevation query and both launchers given.
  Win32Shell(std::function<bool()> elevated, Launcher& desktop, Launcher& own)
      : elevated_(std::move(elevated)), desktop_(desktop), own_(own) {}

  void PlaySoundFile(std::u16string_view path) override;
  void Open(std::u16string_view target) override;
  void StartProgram(std::u16string_view programPath, std::u16string_view commandLine) override;

 private:
  // An elevated program hands the start to the desktop's shell; itself only where that cannot be asked.
  void Launch(const std::wstring& file, const std::wstring& parameters);

  SystemLibrary sounds_{L"winmm.dll"};
  DesktopLauncher ownDesktop_;
  OwnLauncher ownLauncher_;
  std::function<bool()> elevated_;
  Launcher& desktop_;
  Launcher& own_;
};

// The parameters of a command line that starts with its program (quoted or not): what follows it, without
// the space between. A command line that does not start with the program is all parameters.
std::wstring ParametersOf(std::wstring_view commandLine, std::wstring_view programPath);

}  // namespace tarn
