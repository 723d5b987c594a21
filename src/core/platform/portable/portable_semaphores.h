#pragma once
// Counting semaphores without an operating system: handle values are numbers of this table, so an
// emulated driver given a value can release the semaphore it names.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/platform/semaphore_port.h"

namespace tarn {

class PortableSemaphores final : public SemaphorePort {
 public:
  PortableSemaphores();
  ~PortableSemaphores() override;
  std::unique_ptr<EventSemaphore> Create(std::uint32_t initialCount, std::uint32_t maximumCount) override;
  bool ReleaseByHandleValue(std::uint32_t handleValue) override;

  // Fault injection: the next Create gives nothing.
  void FailNextCreate() { failNextCreate_ = true; }

 private:
  struct State;
  friend class PortableSemaphore;
  void Forget(std::uint32_t handleValue);

  std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<State>> live_;
  std::uint32_t nextValue_ = 0x104;
  bool failNextCreate_ = false;
};

}  // namespace tarn
