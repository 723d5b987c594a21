#pragma once

#include <string>

namespace tarn {

// The file name (with extension) of the program that owns the foreground window.
class ForegroundPort {
 public:
  virtual ~ForegroundPort() = default;
  // "Unknow" when the process cannot be read.
  virtual std::u16string ForegroundProgramName() = 0;
};

inline constexpr std::u16string_view kUnknownProgram = u"Unknow";

}  // namespace tarn
