#pragma once
#include "core/platform/semaphore_port.h"

namespace tarn {

// Unnamed Windows semaphores. Their handle values fit in 32 bits (Windows keeps handles of a 64-bit
// process within 32 significant bits so that they can be passed to 32-bit code), which is all a
// register request can carry.
class Win32Semaphores final : public SemaphorePort {
 public:
  std::unique_ptr<EventSemaphore> Create(std::uint32_t initialCount, std::uint32_t maximumCount) override;
  bool ReleaseByHandleValue(std::uint32_t handleValue) override;
};

}  // namespace tarn
