#pragma once
// Virtual time for tests and the command-line tool: a pause advances the clock at once, so timing
// rules are exact and nothing really waits.

#include <atomic>
#include <cstdint>

#include "core/platform/clock_port.h"

namespace tarn {

class FakeClock final : public ClockPort {
 public:
  explicit FakeClock(std::uint32_t start = 0) : now_(start) {}
  void Sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }
  std::uint32_t TickCount() override { return now_; }
  // Virtual time moves in whole milliseconds; the reading wraps with the tick count.
  std::uint64_t Microseconds() override { return std::uint64_t(now_) * 1000; }
  void Advance(std::uint32_t milliseconds) { now_ += milliseconds; }

 private:
  // Read by other threads (a driver emulation logs times from the event thread).
  std::atomic<std::uint32_t> now_;
};

}  // namespace tarn
