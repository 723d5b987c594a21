#pragma once
// The channel to the mouse's kernel driver: opening and registering with it, sending requests, and
// the event thread that fetches button events the driver signals through a semaphore.
//
// Threads: every operation runs on one thread (the user-interface thread); the event thread only
// fetches events and hands their words to the callback. The handle is shared with the event thread
// under a lock, and closing the channel stops and joins the event thread before the handle goes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/device/driver_request.h"
#include "core/platform/driver_port.h"
#include "core/platform/hid_library_port.h"
#include "core/platform/semaphore_port.h"
#include "core/util/bytes.h"

namespace tarn {

inline constexpr std::uint32_t kEventSemaphoreMaximum = 8000;
// The arguments of the one call to the HID library's open function.
inline constexpr std::array<std::uint32_t, 8> kOpenHidArguments = {0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000};

class DriverChannel {
 public:
  // Called on the event thread with each fetched event word; it must not close or reopen the channel.
  using EventCallback = std::function<void(std::uint32_t eventWord)>;
  // Called on the event thread once as it starts, before it first waits.
  using ThreadStartCallback = std::function<void()>;

  DriverChannel(DriverPort& driver, SemaphorePort& semaphores, HidLibraryPort& hidLibrary);
  DriverChannel(const DriverChannel&) = delete;
  DriverChannel& operator=(const DriverChannel&) = delete;
  // Closes the channel, stops the event thread, closes the HID handle and unloads the HID library.
  ~DriverChannel();

  // Creates the event semaphore, starts the event thread and loads the HID library. True only when
  // the library and its open function were found. `onEvent` may be empty: events are then dropped.
  bool StartDriverLink(EventCallback onEvent, ThreadStartCallback onThreadStart = {});
  // Closes a held HID handle and calls the library's open function once more.
  void OpenHidHandle();
  // Opens the driver device (replacing and closing a handle held before), starts it and registers the
  // event semaphore with it.
  bool OpenDriver();
  // Unregisters and closes the driver, and stops the event thread. Always true.
  bool CloseDriver();

  bool SendSetupRequest();
  // An 8-byte device report; anything else is refused.
  bool SendReport(ByteView report);
  // 1 to 84 data bytes in one request; false when the channel is closed or the size is outside that.
  bool SendDataBlock(ByteView data);

  bool IsOpen() const { return driverHandle_.load() != 0; }
  HidHandle HidDeviceHandle() const { return hidHandle_; }
  // The value registered with the driver; 0 before StartDriverLink.
  std::uint32_t EventSemaphoreValue() const { return eventSemaphore_ ? eventSemaphore_->HandleValue() : 0; }
  bool EventThreadRunning() const { return eventThread_.joinable(); }

 private:
  bool Send(const DriverRequest& request);
  void StartEventThread();
  void StopEventThread();
  void EventThread();
  // Swaps in a new handle under the lock and gives back the old one.
  DriverHandle ReplaceHandle(DriverHandle handle);

  DriverPort& driver_;
  SemaphorePort& semaphores_;
  HidLibraryPort& hidLibrary_;

  std::atomic<DriverHandle> driverHandle_{0};
  // Held by the event thread while it uses the handle, and by this thread while it replaces it.
  std::mutex handleMutex_;
  std::unique_ptr<EventSemaphore> eventSemaphore_;
  std::thread eventThread_;
  std::atomic<bool> stop_{false};
  EventCallback onEvent_;
  ThreadStartCallback onThreadStart_;
  bool linkStarted_ = false;
  bool hidLoaded_ = false;
  HidHandle hidHandle_ = 0;
};

}  // namespace tarn
