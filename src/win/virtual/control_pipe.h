#pragma once
// The virtual build's control pipe: its name, and the client side that vmouse.exe (and the tests) use.

#include <windows.h>

#include <optional>
#include <string>

namespace tarn::win {

// Served by TarnConfigVirtual.exe, one client at a time.
inline constexpr wchar_t kVirtualMousePipe[] = L"\\\\.\\pipe\\TarnVirtualMouse";

// Connects in message mode, waiting for its turn while another client is served (up to about 30 s);
// INVALID_HANDLE_VALUE when no program serves the pipe. The caller closes the handle.
inline HANDLE ConnectControlPipe() {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 50 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
    pipe = CreateFileW(kVirtualMousePipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    if (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(kVirtualMousePipe, 500)) Sleep(100);
  }
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (pipe != INVALID_HANDLE_VALUE && !SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
    CloseHandle(pipe);
    return INVALID_HANDLE_VALUE;
  }
  return pipe;
}

// Sends one command and reads the whole answer ("ok ..." or "error: ..."); nothing when the pipe failed.
inline std::optional<std::string> AskControlPipe(HANDLE pipe, const std::string& command) {
  DWORD written = 0;
  if (!WriteFile(pipe, command.data(), static_cast<DWORD>(command.size()), &written, nullptr)) return std::nullopt;
  std::string answer;
  char buffer[4096];
  for (;;) {
    DWORD read = 0;
    const BOOL ok = ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr);
    answer.append(buffer, read);
    if (ok) return answer;
    if (GetLastError() != ERROR_MORE_DATA) return std::nullopt;
  }
}

}  // namespace tarn::win
