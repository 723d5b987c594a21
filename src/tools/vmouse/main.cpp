// vmouse.exe: drives the virtual mouse of a running TarnConfigVirtual.exe through its pipe.
//   vmouse plug | unplug | press N | fail K | state
// Prints the program's answer ("state" prints the mouse's state as JSON) and exits 0 when it was "ok".

#include <windows.h>

#include <cstdio>
#include <string>

#include "win/virtual/control_pipe.h"

namespace {

int Usage() {
  std::fputs("usage: vmouse plug | unplug | press N | fail K | state\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  for (int i = 2; i < argc; ++i) command += std::string(" ") + argv[i];

  HANDLE pipe = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 50 && pipe == INVALID_HANDLE_VALUE; ++attempt) {
    pipe = CreateFileW(tarn::win::kVirtualMousePipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) break;
    // The program serves one client at a time; wait for its turn.
    if (GetLastError() == ERROR_PIPE_BUSY) {
      WaitNamedPipeW(tarn::win::kVirtualMousePipe, 2000);
    } else {
      Sleep(100);
    }
  }
  if (pipe == INVALID_HANDLE_VALUE) {
    std::fputs("vmouse: TarnConfigVirtual.exe is not running\n", stderr);
    return 1;
  }
  DWORD mode = PIPE_READMODE_MESSAGE;
  SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
  DWORD written = 0;
  if (!WriteFile(pipe, command.data(), static_cast<DWORD>(command.size()), &written, nullptr)) {
    std::fputs("vmouse: cannot send the command\n", stderr);
    CloseHandle(pipe);
    return 1;
  }
  std::string answer;
  char buffer[4096];
  for (;;) {
    DWORD read = 0;
    const BOOL ok = ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr);
    answer.append(buffer, read);
    if (ok || GetLastError() != ERROR_MORE_DATA) break;
  }
  CloseHandle(pipe);
  const bool succeeded = answer.rfind("ok", 0) == 0;
  std::string shown = answer;
  if (succeeded) shown = answer.size() > 3 ? answer.substr(3) : std::string("ok");
  std::fputs((shown + "\n").c_str(), succeeded ? stdout : stderr);
  return succeeded ? 0 : 1;
}
