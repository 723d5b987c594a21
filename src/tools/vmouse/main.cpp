// vmouse.exe: drives the virtual mouse of a running TarnConfigVirtual.exe through its pipe.
//   vmouse plug | unplug | press N | fail K | state | log | timing | stats
// Prints the program's answer ("state" prints the mouse's state as JSON, "log" its latest requests, "timing"
// the last Apply's time and fixed pauses in ms, "stats" the program's object counts and memory with what the
// mouse was sent since the last "stats") and exits 0 when it was "ok".

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "win/virtual/control_pipe.h"

namespace {

int Usage() {
  std::fputs("usage: vmouse plug | unplug | press N | fail K | state | log | timing | stats\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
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
