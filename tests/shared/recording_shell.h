#pragma once
// A shell for tests and the virtual build's scripts: records each request instead of carrying it out.

#include <string>
#include <vector>

#include "core/platform/shell_port.h"

namespace tarn {

class RecordingShell final : public ShellPort {
 public:
  struct Call {
    std::string what;  // "sound", "open", "start"
    std::u16string target;
    std::u16string commandLine;
    bool operator==(const Call&) const = default;
  };

  void PlaySoundFile(std::u16string_view path) override { calls.push_back({"sound", std::u16string(path), {}}); }
  void Open(std::u16string_view target) override { calls.push_back({"open", std::u16string(target), {}}); }
  void StartProgram(std::u16string_view programPath, std::u16string_view commandLine) override {
    calls.push_back({"start", std::u16string(programPath), std::u16string(commandLine)});
  }

  std::vector<Call> calls;
};

}  // namespace tarn
