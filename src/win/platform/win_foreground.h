#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "core/platform/foreground_port.h"

namespace tarn {

class Win32Foreground final : public ForegroundPort {
 public:
  std::u16string ForegroundProgramName() override;

 private:
  // The window last found in front, its process and that process's name: most asks find the same
  // window in front, and its name is then not read again.
  HWND lastWindow_ = nullptr;
  DWORD lastProcess_ = 0;
  std::u16string lastName_;
};

// The file name of a process's executable ("game.exe"), or "Unknow" where Windows gives none. Asks only for
// PROCESS_QUERY_LIMITED_INFORMATION, which Windows grants for a process running elevated or as another user
// (a game started as administrator), where reading its modules is refused.
std::u16string ProgramNameOfProcess(DWORD processId);
// The same for a process handle opened with at least PROCESS_QUERY_LIMITED_INFORMATION.
std::u16string ProgramNameOfHandle(HANDLE process);

// The process that draws the frame of every Store app (its windows are the app's in front).
inline constexpr std::u16string_view kStoreAppFrameHost = u"ApplicationFrameHost.exe";
// The name of the program of the first child window of `frame` that another process than frameProcess
// owns (the Store app inside its frame); empty when there is none (an app suspended or still starting).
std::u16string ProgramBehindFrame(HWND frame, DWORD frameProcess);

}  // namespace tarn
