#pragma once
// The debugger output: the only trace the program leaves of a damaged macro.

#include <string_view>

namespace tarn {

class DebugOutputPort {
 public:
  virtual ~DebugOutputPort() = default;
  virtual void Write(std::u16string_view text) = 0;
};

}  // namespace tarn
