#include "win/platform/win_foreground.h"

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include "win/platform/win_text.h"

namespace tarn {

std::u16string Win32Foreground::ForegroundProgramName() {
  DWORD processId = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return std::u16string(kUnknownProgram);
  std::u16string name(kUnknownProgram);
  HMODULE module = nullptr;
  DWORD needed = 0;
  wchar_t buffer[MAX_PATH] = {};
  if (EnumProcessModules(process, &module, sizeof module, &needed) &&
      GetModuleBaseNameW(process, module, buffer, MAX_PATH) > 0)
    name = FromWide(buffer);
  CloseHandle(process);
  return name;
}

}  // namespace tarn
