#pragma once
#include "core/platform/clock_port.h"

namespace tarn {

class Win32Clock final : public ClockPort {
 public:
  void Sleep(std::uint32_t milliseconds) override;
  std::uint32_t TickCount() override;
  // The performance counter: the tick count steps by 15.6 ms, too coarse for the mouse's 10 ms gaps.
  std::uint64_t Microseconds() override;
};

}  // namespace tarn
