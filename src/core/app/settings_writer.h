#pragma once
// Makes the mouse match the settings, then saves them: the only way settings are saved.

#include <cstdint>

#include "core/device/device_commands.h"
#include "core/platform/clock_port.h"

namespace tarn {

class DriverChannel;
class MacroStore;
class PointerSettingsPort;
class PresencePort;
class ProgressPort;
class SettingsStore;
struct SettingsState;

// A clock that adds up the pauses taken through it, so that the time a write takes can be told apart from
// its fixed pauses (the writer's and the device commands' alike, when both use it).
class PauseTally final : public ClockPort {
 public:
  explicit PauseTally(ClockPort& inner) : inner_(inner) {}
  void Sleep(std::uint32_t milliseconds) override {
    paused_ += milliseconds;
    inner_.Sleep(milliseconds);
  }
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  std::uint64_t Microseconds() override { return inner_.Microseconds(); }
  // Milliseconds of pauses asked for so far.
  std::uint64_t Paused() const { return paused_; }

 private:
  ClockPort& inner_;
  std::uint64_t paused_ = 0;
};

// Why a write did not reach the mouse.
enum class WriteFailure {
  None,
  MouseAbsent,        // no mouse on USB: nothing was tried
  DriverUnavailable,  // the mouse is there, its driver cannot be opened
  Refused,            // the driver is open, the mouse did not take the button table
  Busy,               // another writer held the write lock for the whole wait: nothing was tried
};

// What became of one write. Nothing is saved unless the mouse took the settings.
struct WriteResult {
  WriteFailure failure = WriteFailure::None;
  // After the mouse took them: whether the Profile table reached the registry and the model its file.
  bool tableSaved = false;
  bool fileSaved = false;
  bool Written() const { return failure == WriteFailure::None; }
};

// Writes the settings into the mouse and saves them (the only way settings are saved).
class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  virtual WriteResult Write(bool showProgress) = 0;
  // True when the button table reached the mouse.
  bool WriteSettingsToMouse(bool showProgress) { return Write(showProgress).Written(); }
};

class MouseSettingsWriter final : public SettingsWriter {
 public:
  MouseSettingsWriter(SettingsState& settings, SettingsStore& store, MacroStore& macros, DriverChannel& channel,
                      DeviceCommands& commands, PresencePort& presence, ClockPort& clock,
                      PointerSettingsPort& pointer, ProgressPort* progress)
      : settings_(settings), store_(store), macros_(macros), channel_(channel), commands_(commands),
        presence_(presence), clock_(clock), pointer_(pointer), progress_(progress) {}

  WriteResult Write(bool showProgress) override;

  // Whether the mouse may lack the current settings because its driver could not be opened (at start or
  // at a write); cleared by a write that reaches the mouse.
  bool WriteOwed() const { return owed_; }
  void OweWrite() { owed_ = true; }

 private:
  SettingsState& settings_;
  SettingsStore& store_;
  MacroStore& macros_;
  DriverChannel& channel_;
  DeviceCommands& commands_;
  PresencePort& presence_;
  ClockPort& clock_;
  PointerSettingsPort& pointer_;
  ProgressPort* progress_;
  bool owed_ = false;
};

}  // namespace tarn
