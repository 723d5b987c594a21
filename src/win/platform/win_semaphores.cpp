/*
 * Wraps unnamed Windows semaphores so that the core sees each one as a 32-bit handle value. A
 * created semaphore keeps its own handle and closes it when destroyed, while ReleaseByHandleValue
 * rebuilds a HANDLE from such a value to release one count.
 */
#include "win/platform/win_semaphores.h"

#include <windows.h>

namespace tarn {

namespace {

HANDLE HandleOf(std::uint32_t value) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)); }

class Win32Semaphore final : public EventSemaphore {
 public:
  explicit Win32Semaphore(HANDLE handle) : handle_(handle) {}
  Win32Semaphore(const Win32Semaphore&) = delete;
  Win32Semaphore& operator=(const Win32Semaphore&) = delete;
  ~Win32Semaphore() override { CloseHandle(handle_); }

  std::uint32_t HandleValue() const override {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle_));
  }
  bool Wait(std::uint32_t milliseconds) override {
    // kForever maps to INFINITE. Only a signaled wait returns true, and it takes one count; a
    // timeout or any failure returns false.
    return WaitForSingleObject(handle_, milliseconds == kForever ? INFINITE : milliseconds) == WAIT_OBJECT_0;
  }
  bool Release() override { return ReleaseSemaphore(handle_, 1, nullptr) != FALSE; }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<EventSemaphore> Win32Semaphores::Create(std::uint32_t initialCount, std::uint32_t maximumCount) {
  // Creation fails when maximumCount is 0 or initialCount is above maximumCount.
  HANDLE handle = CreateSemaphoreW(nullptr, LONG(initialCount), LONG(maximumCount), nullptr);
  if (!handle) return nullptr;
  if (reinterpret_cast<std::uintptr_t>(handle) > 0xFFFFFFFFu) {
    // Never happens on Windows; refused rather than registered cut short.
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<Win32Semaphore>(handle);
}

bool Win32Semaphores::ReleaseByHandleValue(std::uint32_t handleValue) {
  return handleValue != 0 && ReleaseSemaphore(HandleOf(handleValue), 1, nullptr) != FALSE;
}

}  // namespace tarn
