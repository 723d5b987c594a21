#pragma once
// Runs tarnctl as a user runs it: a real process, its output (stdout and stderr) and exit code.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tarn::testing {

struct ToolResult {
  int exitCode;
  std::string out;
};

inline ToolResult Tarnctl(const std::string& args) {
  FILE* pipe = popen((std::string(TARN_TARNCTL) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace tarn::testing
