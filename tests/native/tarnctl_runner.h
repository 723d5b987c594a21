/*
 * Runs the tarnctl binary as a shell command and captures its exit code and its stdout and stderr
 * as one string; a fixture gives each test its own temporary folder for files. SetUp names the
 * folder after the process id and the current test's name, so tests and concurrent runs don't
 * share files, and TearDown deletes it with all its contents.
 */
#pragma once
// tarnctl as a user runs it: a real process, its output (stdout and stderr) and exit code, on files in a
// fresh folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/util/bytes.h"

namespace tarn::testing {

struct ToolResult {
  int exitCode;
  std::string out;
};

inline ToolResult Tarnctl(const std::string& args) {
  // The 2>&1 sends stderr into the same pipe, so out holds both streams as the shell interleaves
  // them.
  FILE* pipe = popen((std::string(TARN_TARNCTL) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // A child ended by a signal reports -1 rather than an exit code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class TarnctlFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tarnctl-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name) { return (dir / name).string(); }
  tarn::Bytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration.
    return tarn::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& path, const tarn::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::filesystem::path dir;
};

}  // namespace tarn::testing
