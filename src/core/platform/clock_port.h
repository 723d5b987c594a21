#pragma once
// Time as the program uses it: pauses that block the calling thread, a millisecond tick count and a finer
// monotonic reading that minimum waits are measured by.

#include <cstdint>

namespace tarn {

class ClockPort {
 public:
  virtual ~ClockPort() = default;
  // At least roughly `milliseconds`; Windows may return earlier (below its timer's resolution, about
  // 15.6 ms) or later. Where a minimum matters, use PauseAtLeast.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
  // Microseconds since an arbitrary start, never going back.
  virtual std::uint64_t Microseconds() = 0;
};

// Waits until at least `milliseconds` have passed by the clock's microsecond reading, however early or late
// each sleep returns: a minimum gap stays a minimum.
inline void PauseAtLeast(ClockPort& clock, std::uint32_t milliseconds) {
  const std::uint64_t start = clock.Microseconds();
  const std::uint64_t wanted = std::uint64_t(milliseconds) * 1000;
  for (std::uint64_t passed = 0; passed < wanted; passed = clock.Microseconds() - start) {
    clock.Sleep(std::uint32_t((wanted - passed + 999) / 1000));
  }
}

}  // namespace tarn
