/*
 * Counting semaphores built on a mutex and a condition variable, with a table from handle values
 * to shared state. Create registers each new semaphore's State under a fresh value, and the
 * returned PortableSemaphore and the table share that State. Each semaphore removes its entry when
 * destroyed, so the PortableSemaphores object must outlive every semaphore it made.
 * ReleaseByHandleValue finds the State by value and releases it the same way the semaphore's own
 * Release does.
 */
#include "core/platform/portable/portable_semaphores.h"

#include <chrono>
#include <condition_variable>

namespace tarn {

struct PortableSemaphores::State {
  std::mutex mutex;
  std::condition_variable available;
  std::uint32_t count = 0;
  std::uint32_t maximum = 0;

  // At the maximum the count is left unchanged and false is returned; the waiter is notified after
  // unlocking, so it does not wake only to block on the mutex.
  bool Release() {
    {
      std::lock_guard lock(mutex);
      if (count >= maximum) return false;
      ++count;
    }
    available.notify_one();
    return true;
  }
};

class PortableSemaphore final : public EventSemaphore {
 public:
  PortableSemaphore(PortableSemaphores& owner, std::uint32_t value,
                    std::shared_ptr<PortableSemaphores::State> state)
      : owner_(owner), value_(value), state_(std::move(state)) {}
  ~PortableSemaphore() override { owner_.Forget(value_); }

  std::uint32_t HandleValue() const override { return value_; }
  bool Wait(std::uint32_t milliseconds) override {
    std::unique_lock lock(state_->mutex);
    // Both waits recheck this predicate, so a spurious wakeup never decrements a zero count.
    const auto available = [&] { return state_->count > 0; };
    if (milliseconds == kForever) state_->available.wait(lock, available);
    else if (!state_->available.wait_for(lock, std::chrono::milliseconds(milliseconds), available)) return false;
    --state_->count;
    return true;
  }
  bool Release() override { return state_->Release(); }

 private:
  PortableSemaphores& owner_;
  std::uint32_t value_;
  std::shared_ptr<PortableSemaphores::State> state_;
};

PortableSemaphores::PortableSemaphores() = default;
PortableSemaphores::~PortableSemaphores() = default;

std::unique_ptr<EventSemaphore> PortableSemaphores::Create(std::uint32_t initialCount,
                                                           std::uint32_t maximumCount) {
  std::lock_guard lock(mutex_);
  // The fault flag is cleared by any refused Create, including one refused for its arguments.
  if (failNextCreate_ || maximumCount == 0 || initialCount > maximumCount) {
    failNextCreate_ = false;
    return nullptr;
  }
  auto state = std::make_shared<State>();
  state->count = initialCount;
  state->maximum = maximumCount;
  // Values start at 0x104, and each Create takes the next one.
  const std::uint32_t value = nextValue_;
  nextValue_ += 4;  // handle values of Windows are multiples of four
  live_[value] = state;
  return std::make_unique<PortableSemaphore>(*this, value, std::move(state));
}

bool PortableSemaphores::ReleaseByHandleValue(std::uint32_t handleValue) {
  std::shared_ptr<State> state;
  {
    std::lock_guard lock(mutex_);
    const auto found = live_.find(handleValue);
    if (found == live_.end()) return false;
    // The State is copied under the table lock and released after unlocking, so a semaphore
    // destroyed in between still leaves a live State to release.
    state = found->second;
  }
  return state->Release();
}

void PortableSemaphores::Forget(std::uint32_t handleValue) {
  std::lock_guard lock(mutex_);
  live_.erase(handleValue);
}

}  // namespace tarn
