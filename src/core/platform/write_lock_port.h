#pragma once
// One writer at a time on the mouse's driver, across processes: the running program and `tarnctl apply`
// would otherwise interleave their requests, and the mouse would take parts of two writes as one.

#include <cstdint>

namespace tarn {

enum class LockWait {
  Held,         // the caller holds the lock and must release it
  TimedOut,     // another writer held it for the whole wait
  Unavailable,  // there is no lock to wait for: it could not be made or opened
};

class WriteLockPort {
 public:
  virtual ~WriteLockPort() = default;
  // Waits up to `milliseconds` for the lock.
  virtual LockWait Acquire(std::uint32_t milliseconds) = 0;
  // Gives back a lock that Acquire answered Held for.
  virtual void Release() = 0;
};

// How long a writer waits for another's write: far longer than any write takes.
inline constexpr std::uint32_t kWriteLockWait = 30000;

// Holds a lock from a Held answer until the end of the scope, whichever way it ends.
class WriteLockHold {
 public:
  WriteLockHold(WriteLockPort& lock, std::uint32_t milliseconds) : lock_(lock), wait_(lock.Acquire(milliseconds)) {}
  ~WriteLockHold() {
    if (wait_ == LockWait::Held) lock_.Release();
  }
  WriteLockHold(const WriteLockHold&) = delete;
  WriteLockHold& operator=(const WriteLockHold&) = delete;
  LockWait Wait() const { return wait_; }

 private:
  WriteLockPort& lock_;
  LockWait wait_;
};

}  // namespace tarn
