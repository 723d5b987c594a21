/*
 * Wires a virtual mouse, semaphores, a fake HID library, the driver channel and the device
 * commands together over one fake clock that starts at 1000, and collects the event words the
 * channel hands out in an EventSink. Members are built in declaration order, and each one refers
 * only to members declared above it: the mouse to the clock and semaphores, the channel to the
 * mouse, semaphores and HID library, the commands to the channel and clock. Tests that talk
 * through the channel call OpenChannel first. The free helpers build macro records and events for
 * those tests.
 */
#pragma once
// The driver channel and device commands wired to the virtual mouse on virtual time.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/device/device_commands.h"
#include "core/device/driver_channel.h"
#include "core/macros/macro_record.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/portable_semaphores.h"
#include "virtual_mouse/virtual_mouse.h"

// Event words as the event thread hands them over, waited for with a time-out.
class EventSink {
 public:
  // The lock is released before notifying, so a woken WaitFor can take the mutex at once.
  void operator()(std::uint32_t word) {
    {
      std::lock_guard lock(mutex_);
      words_.push_back(word);
    }
    arrived_.notify_all();
  }
  std::vector<std::uint32_t> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    // Returns whatever has arrived when the predicate holds or ten seconds pass, so the result may
    // hold fewer words than count, or more; callers check its size.
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return words_.size() >= count; });
    return words_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::uint32_t> words_;
};

class DeviceFixture : public ::testing::Test {
 protected:
  // Starts the link and opens the driver, then forgets the requests that took.
  void OpenChannel() {
    // The sink holds a mutex and cannot be copied, so the lambda reaches it through this.
    ASSERT_TRUE(channel.StartDriverLink([this](std::uint32_t word) { events(word); }));
    ASSERT_TRUE(channel.OpenDriver());
    // Clearing after both steps leaves the log with only what the test itself sends.
    mouse.ClearLog();
  }
  void ExpectNoViolations() {
    for (const auto& v : mouse.Violations()) ADD_FAILURE() << "protocol violation: " << v;
  }

  tarn::FakeClock clock{1000};
  tarn::PortableSemaphores semaphores;
  tarn::VirtualMouse mouse{clock, semaphores};
  tarn::FakeHidLibrary hid;
  EventSink events;
  tarn::DriverChannel channel{mouse, semaphores, hid};
  tarn::DeviceCommands commands{channel, clock};
};

inline tarn::MacroRecord MacroOf(std::uint32_t loopCount, std::vector<tarn::MacroEvent> events) {
  tarn::MacroRecord record;
  // Every record gets the same id and the name Test, so tests vary only the loop count and the
  // events.
  record.macroId = 0x123456;
  record.loopCount = loopCount;
  record.name = u"Test";
  record.events = std::move(events);
  return record;
}

inline tarn::Bytes MacroBytes(std::uint32_t loopCount, std::vector<tarn::MacroEvent> events) {
  return tarn::EncodeMacroRecord(MacroOf(loopCount, std::move(events)));
}

inline tarn::MacroEvent Press(std::uint32_t vk) { return tarn::MacroEvent::Of(tarn::MacroEventKind::KeyPress, vk); }
inline tarn::MacroEvent Release(std::uint32_t vk) { return tarn::MacroEvent::Of(tarn::MacroEventKind::KeyRelease, vk); }
inline tarn::MacroEvent Delay(std::uint32_t ms) { return tarn::MacroEvent::Of(tarn::MacroEventKind::Delay, ms); }
