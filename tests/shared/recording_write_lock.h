#pragma once
// A write lock for tests that records every acquire and release, and a driver that notes for each call
// whether that lock was held.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/driver_port.h"
#include "core/platform/write_lock_port.h"

namespace tarn {

class RecordingWriteLock final : public WriteLockPort {
 public:
  LockWait Acquire(std::uint32_t milliseconds) override {
    events.push_back("acquire " + std::to_string(milliseconds));
    if (answer == LockWait::Held) ++held;
    return answer;
  }
  void Release() override {
    events.push_back("release");
    --held;
  }

  // What every Acquire answers.
  LockWait answer = LockWait::Held;
  std::vector<std::string> events;
  int held = 0;
};

// The driver as the program reaches it (the virtual mouse behind), noting each call of the thread that
// built it (the event thread's waits are not writes): 'L' made with the lock held, 'U' without.
class LockWatchedDriver final : public DriverPort {
 public:
  LockWatchedDriver(DriverPort& inner, const RecordingWriteLock& lock) : inner_(inner), lock_(lock) {}
  DriverHandle Open(std::u16string_view path) override {
    Note();
    return inner_.Open(path);
  }
  bool Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
               std::span<std::uint8_t> out) override {
    Note();
    return inner_.Control(handle, code, in, out);
  }
  void Close(DriverHandle handle) override {
    Note();
    inner_.Close(handle);
  }

  std::size_t Locked() const { return std::size_t(std::count(calls.begin(), calls.end(), 'L')); }
  std::size_t Unlocked() const { return std::size_t(std::count(calls.begin(), calls.end(), 'U')); }

  std::string calls;

 private:
  void Note() {
    if (std::this_thread::get_id() != owner_) return;
    calls += lock_.held > 0 ? 'L' : 'U';
  }

  DriverPort& inner_;
  const RecordingWriteLock& lock_;
  const std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace tarn
