#pragma once
// Debugger output for tests: every line is kept.

#include <string>
#include <vector>

#include "core/platform/debug_output_port.h"

namespace tarn {

class RecordingDebugOutput final : public DebugOutputPort {
 public:
  void Write(std::u16string_view text) override { lines.emplace_back(text); }
  std::vector<std::u16string> lines;
};

}  // namespace tarn
