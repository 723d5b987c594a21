#pragma once
#include "core/platform/foreground_port.h"

namespace tarn {

class Win32Foreground final : public ForegroundPort {
 public:
  std::u16string ForegroundProgramName() override;
};

}  // namespace tarn
