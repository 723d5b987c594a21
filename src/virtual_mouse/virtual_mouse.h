#pragma once
// The mouse and its kernel driver, emulated byte for byte as the program relies on them.
//
// It checks every field of every request and records a protocol violation for anything off (and
// refuses that request), reassembles the data blocks behind their announcing reports, keeps the
// mouse's configuration, signals presses of host-event buttons through the registered semaphore,
// and logs every request with the clock's time. It can be unplugged and plugged, and told to fail
// requests. Thread-safe: the program's event thread fetches events while its other thread sends.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/device/device_commands.h"
#include "core/device/macro_encoding.h"
#include "core/platform/clock_port.h"
#include "core/platform/driver_port.h"
#include "core/platform/presence_port.h"
#include "core/platform/semaphore_port.h"

namespace tarn {

class VirtualMouse final : public DriverPort, public PresencePort {
 public:
  // The first hardware id the mouse reports while plugged in.
  static constexpr std::u16string_view kHardwareId = u"USB\\VID_5D1B&PID_7203&REV_0100";

  struct State {
    ButtonTable buttons{};
    std::array<MacroBlock, kMacroSlots> macros{};
    SensitivityTable sensitivity{};
    std::uint32_t colorRef = 0;  // 0x00BBGGRR
    std::array<std::uint8_t, 3> mode{};
    std::uint8_t reportRate = 0;
    bool colorReceived = false;
    bool modeReceived = false;
    std::array<bool, kMacroSlots> slotWritten{};
    std::uint32_t setupRequests = 0;
    bool registered = false;  // a live handle has registered a semaphore
  };

  struct LoggedRequest {
    std::uint32_t time = 0;         // the clock's tick count when it arrived
    std::uint32_t controlCode = 0;
    std::uint32_t requestType = 0;  // of a DriverRequest; 0 for the other controls
    Bytes payload;                  // report or data bytes; the event word fetched; the start value
    Bytes input;                    // the whole input buffer as the program passed it
    bool succeeded = false;
  };

  VirtualMouse(ClockPort& clock, SemaphorePort& semaphores);

  DriverHandle Open(std::u16string_view path) override;
  bool Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
               std::span<std::uint8_t> out) override;
  void Close(DriverHandle handle) override;
  std::vector<std::u16string> FirstHardwareIds() override;

  // Unplugging makes every open handle stale (its requests fail) and drops registrations, pending
  // events and half-sent data; the mouse keeps its configuration.
  void Unplug();
  void Plug();
  bool Plugged() const;
  // A driver that is not installed, or that Windows blocked, while the mouse stays on USB: opening its
  // control device fails. Handles already open stay as they are.
  void SetDriverInstalled(bool installed);

  // A press of the button at a button-table position (0 to 15). True when it was reported to the
  // program: the button holds a host-event code and a semaphore is registered.
  bool PressButton(std::size_t position);
  // Reports any event word, as the driver does.
  bool RaiseEvent(std::uint32_t word);

  // The k-th control request from now fails without effect (1 = the next one).
  void FailRequest(std::uint32_t k);
  // Whether data that comes sooner than the mouse can take it is a violation (10 ms after its report,
  // 20 ms after the previous piece). On by default; coarse real clocks may turn it off.
  void SetCheckPacing(bool check);

  State GetState() const;
  DecodedMacro DecodeMacroSlot(std::size_t slot) const;
  std::vector<LoggedRequest> Log() const;
  std::vector<std::string> Violations() const;
  std::size_t OpenHandleCount() const;
  // Forgets the logged requests and the violations; the mouse's state stays.
  void ClearLog();
  // The mouse's configuration as a JSON object: "buttons" (16 codes), "sensitivity" (hex), "color" and
  // "mode" (the last such report in hex, empty before the first), "rate", and "slots" (each macro block
  // received, in hex, by its slot number).
  std::string StateJson() const;
  // The last `count` logged requests as a JSON array, oldest first: "time" (the clock's tick count), "code"
  // (the control code), "type" (a DriverRequest's type, else 0) and "ok" (whether it succeeded).
  std::string LogJson(std::size_t count) const;

 private:
  enum class Block { Sensitivity, Buttons, Macro };
  struct Pending {
    Block block;
    std::size_t slot = 0;
    std::size_t expected = 0;
    std::size_t pieceSize = 0;
    Bytes received;
    std::uint32_t lastTime = 0;
    bool afterReport = true;
  };
  struct HandleState {
    bool stale = false;
    std::uint32_t semaphore = 0;  // registered handle value, 0 when none
  };

  bool DoControl(HandleState& handle, std::uint32_t code, std::span<const std::uint8_t> in,
                 std::span<std::uint8_t> out, LoggedRequest& entry);
  bool DoRequest(HandleState& handle, ByteView request, LoggedRequest& entry);
  bool DoReport(ByteView report);
  bool DoData(ByteView data);
  bool DoFetch(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, LoggedRequest& entry);
  bool RaiseLocked(std::uint32_t word);
  void Violation(const std::string& text);

  ClockPort& clock_;
  SemaphorePort& semaphores_;
  mutable std::mutex mutex_;
  bool plugged_ = true;
  bool driverInstalled_ = true;
  bool checkPacing_ = true;
  State state_;
  std::map<DriverHandle, HandleState> handles_;
  DriverHandle nextHandle_ = 0x7C;
  std::optional<Pending> pending_;
  std::deque<std::uint32_t> events_;
  std::uint64_t requestCount_ = 0;
  std::set<std::uint64_t> failAt_;
  std::vector<LoggedRequest> log_;
  std::vector<std::string> violations_;
};

}  // namespace tarn
