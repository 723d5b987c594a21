#pragma once
#include "core/platform/clock_port.h"

namespace tarn {

class Win32Clock final : public ClockPort {
 public:
  void Sleep(std::uint32_t milliseconds) override;
  std::uint32_t TickCount() override;
};

}  // namespace tarn
