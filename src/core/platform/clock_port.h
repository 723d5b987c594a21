#pragma once
// Time as the program uses it: pauses that block the calling thread, and a millisecond tick count.

#include <cstdint>

namespace tarn {

class ClockPort {
 public:
  virtual ~ClockPort() = default;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace tarn
