#include "win/platform/win_shell.h"

#include <windows.h>
// after windows.h, which they need
#include <mmsystem.h>
#include <shellapi.h>

#include <vector>

#include "win/platform/win_text.h"

namespace tarn {

void Win32Shell::PlaySoundFile(std::u16string_view path) {
  if (auto* play = sounds_.Function<decltype(PlaySoundW)>("PlaySoundW"))
    play(ToWide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void Win32Shell::Open(std::u16string_view target) {
  ShellExecuteW(nullptr, L"open", ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Shell::StartProgram(std::u16string_view programPath, std::u16string_view commandLine) {
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::wstring line = ToWide(commandLine);
  std::vector<wchar_t> buffer(line.begin(), line.end());
  buffer.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(ToWide(programPath).c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace tarn
