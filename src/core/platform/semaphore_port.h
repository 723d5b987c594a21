#pragma once
// Counting semaphores that the program creates and hands to the driver by their handle value.

#include <cstdint>
#include <memory>

namespace tarn {

class EventSemaphore {
 public:
  virtual ~EventSemaphore() = default;
  // The value the driver is given to find this semaphore again (a handle of the process).
  virtual std::uint32_t HandleValue() const = 0;
  static constexpr std::uint32_t kForever = 0xFFFFFFFF;
  // Waits until the count is above zero and decrements it: true; false when the time ran out first.
  virtual bool Wait(std::uint32_t milliseconds) = 0;
  // Adds one to the count; false when that would pass the maximum (the count stays).
  virtual bool Release() = 0;
};

class SemaphorePort {
 public:
  virtual ~SemaphorePort() = default;
  // An unnamed semaphore; nothing when it cannot be created.
  virtual std::unique_ptr<EventSemaphore> Create(std::uint32_t initialCount, std::uint32_t maximumCount) = 0;
  // Releases a semaphore of this process known only by its handle value, as a driver given that
  // value does. False when the value names no semaphore or its count is at the maximum.
  virtual bool ReleaseByHandleValue(std::uint32_t handleValue) = 0;
};

}  // namespace tarn
