#include "core/device/driver_channel.h"

#include <algorithm>

namespace tarn {

DriverChannel::DriverChannel(DriverPort& driver, SemaphorePort& semaphores, HidLibraryPort& hidLibrary)
    : driver_(driver), semaphores_(semaphores), hidLibrary_(hidLibrary) {}

DriverChannel::~DriverChannel() {
  CloseDriver();
  StopEventThread();
  if (hidHandle_) hidLibrary_.CloseHidHandle(hidHandle_);
  if (hidLoaded_) hidLibrary_.Unload();
}

bool DriverChannel::StartDriverLink(EventCallback onEvent, ThreadStartCallback onThreadStart) {
  if (!linkStarted_) {
    onEvent_ = std::move(onEvent);
    onThreadStart_ = std::move(onThreadStart);
    eventSemaphore_ = semaphores_.Create(0, kEventSemaphoreMaximum);
    // Without a semaphore the driver cannot signal events, and registering would hand it nothing.
    if (!eventSemaphore_) return false;
    linkStarted_ = true;
    StartEventThread();
  }
  if (!hidLoaded_) hidLoaded_ = hidLibrary_.Load();
  return hidLoaded_;
}

void DriverChannel::OpenHidHandle() {
  if (hidHandle_) hidLibrary_.CloseHidHandle(hidHandle_);
  hidHandle_ = hidLibrary_.OpenHidDevice(kOpenHidArguments);
}

bool DriverChannel::OpenDriver() {
  if (!linkStarted_) return false;
  const DriverHandle handle = driver_.Open(kDriverDevicePath);
  // A handle left from before (the mouse was unplugged and is back) is stale: close it.
  if (const DriverHandle old = ReplaceHandle(handle)) driver_.Close(old);
  if (!handle) return false;

  std::uint8_t start[4];
  WriteU32(start, 0, kStartValue);
  driver_.Control(handle, kControlStart, start, {});

  if (!Send(MakeRegisterRequest(eventSemaphore_->HandleValue()))) {
    ReplaceHandle(0);
    driver_.Close(handle);
    return false;
  }
  StartEventThread();
  return true;
}

bool DriverChannel::CloseDriver() {
  StopEventThread();
  if (const DriverHandle handle = driverHandle_.load()) {
    Send(MakeUnregisterRequest());
    ReplaceHandle(0);
    driver_.Close(handle);
  }
  return true;
}

bool DriverChannel::SendSetupRequest() { return Send(MakeSetupRequest()); }

bool DriverChannel::SendReport(ByteView report) {
  if (report.size() != kReportSize) return false;
  Report bytes;
  std::copy(report.begin(), report.end(), bytes.begin());
  return Send(MakeReportRequest(bytes));
}

bool DriverChannel::SendDataBlock(ByteView data) {
  if (data.empty() || data.size() > kRequestDataCapacity) return false;
  return Send(MakeDataBlockRequest(data));
}

bool DriverChannel::Send(const DriverRequest& request) {
  const DriverHandle handle = driverHandle_.load();
  if (!handle) return false;
  return driver_.Control(handle, kControlRequest, request, {});
}

DriverHandle DriverChannel::ReplaceHandle(DriverHandle handle) {
  std::lock_guard lock(handleMutex_);
  return driverHandle_.exchange(handle);
}

void DriverChannel::StartEventThread() {
  if (!linkStarted_ || eventThread_.joinable()) return;
  stop_ = false;
  eventThread_ = std::thread([this] { EventThread(); });
}

void DriverChannel::StopEventThread() {
  if (!eventThread_.joinable()) return;
  // From inside the callback the thread cannot be joined; it is left to run.
  if (eventThread_.get_id() == std::this_thread::get_id()) return;
  stop_ = true;
  // Wakes the thread if it waits; when the count is at its maximum it is not waiting anyway.
  eventSemaphore_->Release();
  eventThread_.join();
  stop_ = false;
}

void DriverChannel::EventThread() {
  // One buffer for every fetch: after the first it holds what the driver returned last.
  DriverEvent event = MakeDriverEventBuffer();
  if (onThreadStart_) onThreadStart_();
  for (;;) {
    if (stop_) return;
    eventSemaphore_->Wait(EventSemaphore::kForever);
    // Tested before the fetch too, so that a closing channel is never asked for an event.
    if (stop_) return;
    bool fetched = false;
    {
      std::lock_guard lock(handleMutex_);
      if (const DriverHandle handle = driverHandle_.load())
        fetched = driver_.Control(handle, kControlFetchEvent, event, event);
    }
    if (fetched && onEvent_) onEvent_(ReadU32(event, kEventWordOffset));
  }
}

}  // namespace tarn
