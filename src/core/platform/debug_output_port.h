#pragma once
// The debugger output: the only trace the program leaves of a damaged macro.

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class DebugOutputPort {
 public:
  virtual ~DebugOutputPort() = default;
  virtual void Write(std::u16string_view text) = 0;
};

class RecordingDebugOutput final : public DebugOutputPort {
 public:
  void Write(std::u16string_view text) override { lines.emplace_back(text); }
  std::vector<std::u16string> lines;
};

}  // namespace tarn
