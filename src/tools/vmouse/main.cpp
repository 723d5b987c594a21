// vmouse.exe: drives the virtual mouse of a running TarnConfigVirtual.exe through its pipe.
//   vmouse plug | unplug | press N | fail K | state | log | timing | reopen | stats | dpi N | hold-lock MS
// Prints the program's answer ("state" prints the mouse's state as JSON, "log" its latest requests, "timing"
// the last Apply's time and fixed pauses in ms, "stats" the program's object counts and memory with what the
// mouse was sent since the last "stats", "dpi N" the window's rectangle after it was told of a display scale
// change to N DPI) and exits 0 when it was "ok". "hold-lock MS" needs no program: it
// holds the machine's write lock for MS milliseconds, as a writer would, printing "held" once it has it and
// "released" as it gives it back (each virtual mouse lives in its own process, so the scripts show the
// writers waiting for each other with this holder).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "win/platform/win_write_lock.h"
#include "win/shell/app_messages.h"
#include "win/virtual/control_pipe.h"

namespace {

int Usage() {
  std::fputs("usage: vmouse plug | unplug | press N | fail K | state | log | timing | reopen | stats | dpi N | hold-lock MS\n",
             stderr);
  return 2;
}

int HoldLock(const char* milliseconds) {
  char* end = nullptr;
  const unsigned long hold = std::strtoul(milliseconds, &end, 10);
  if (end == milliseconds || *end != '\0' || hold > 600000) return Usage();
  tarn::Win32WriteLock lock(tarn::win::kWriteLockName);
  if (lock.Acquire(tarn::kWriteLockWait) != tarn::LockWait::Held) {
    std::fputs("vmouse: the write lock cannot be had\n", stderr);
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  Sleep(DWORD(hold));
  std::puts("released");
  std::fflush(stdout);
  lock.Release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::string(argv[1]) == "hold-lock") return argc == 3 ? HoldLock(argv[2]) : Usage();
  std::string command = argv[1];
  for (int i = 2; i < argc; ++i) command += std::string(" ") + argv[i];

  HANDLE pipe = tarn::win::ConnectControlPipe();
  if (pipe == INVALID_HANDLE_VALUE) {
    std::fputs("vmouse: TarnConfigVirtual.exe is not running\n", stderr);
    return 1;
  }
  const std::optional<std::string> asked = tarn::win::AskControlPipe(pipe, command);
  CloseHandle(pipe);
  if (!asked) {
    std::fputs("vmouse: the program did not answer\n", stderr);
    return 1;
  }
  const std::string& answer = *asked;
  const bool succeeded = answer.rfind("ok", 0) == 0;
  std::string shown = answer;
  if (succeeded) shown = answer.size() > 3 ? answer.substr(3) : std::string("ok");
  std::fputs((shown + "\n").c_str(), succeeded ? stdout : stderr);
  return succeeded ? 0 : 1;
}
