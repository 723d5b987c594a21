#include "win/platform/win_foreground.h"

#include "core/util/text.h"
#include "win/platform/win_text.h"

namespace tarn {

std::u16string ProgramNameOfHandle(HANDLE process) {
  // Long paths (\\?\ prefixes, deep folders) fit; the name is what follows the last backslash.
  wchar_t path[1024] = {};
  DWORD length = DWORD(std::size(path));
  if (!process || !QueryFullProcessImageNameW(process, 0, path, &length) || length == 0)
    return std::u16string(kUnknownProgram);
  const std::wstring_view full(path, length);
  const std::size_t slash = full.find_last_of(L"\\/");
  const std::wstring_view name = slash == std::wstring_view::npos ? full : full.substr(slash + 1);
  if (name.empty()) return std::u16string(kUnknownProgram);
  return FromWide(name);
}

std::u16string ProgramNameOfProcess(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return std::u16string(kUnknownProgram);
  std::u16string name = ProgramNameOfHandle(process);
  CloseHandle(process);
  return name;
}

std::u16string ProgramBehindFrame(HWND frame, DWORD frameProcess) {
  struct Search {
    DWORD frameProcess;
    DWORD found = 0;
  } search{frameProcess};
  EnumChildWindows(
      frame,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        if (GetWindowThreadProcessId(child, &process) && process != 0 && process != s->frameProcess) {
          s->found = process;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found != 0 ? ProgramNameOfProcess(search.found) : std::u16string();
}

std::u16string Win32Foreground::ForegroundProgramName() {
  DWORD processId = 0;
  HWND foreground = GetForegroundWindow();
  if (!foreground || !GetWindowThreadProcessId(foreground, &processId) || processId == 0)
    return std::u16string(kUnknownProgram);
  // A window handle carries a reuse count, so the same handle with the same process id is the same window
  // of the same program; opening the process every tick was most of an idle tick's cost.
  if (foreground != lastWindow_ || processId != lastProcess_) {
    lastName_ = ProgramNameOfProcess(processId);
    lastWindow_ = foreground;
    lastProcess_ = processId;
  }
  // Every Store app shows in a frame drawn by one process; the app is the process inside it. Asked again
  // each time: an app comes into a frame that was in front before it (a start, a resume).
  if (SameFileName(lastName_, kStoreAppFrameHost)) {
    std::u16string app = ProgramBehindFrame(foreground, processId);
    if (!app.empty()) return app;
  }
  return lastName_;
}

}  // namespace tarn
