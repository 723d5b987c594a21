/*
 * Emulates the mouse's control device. Open hands out handles only while the mouse is plugged in
 * and the driver is installed. Control logs every call, then applies scheduled failures and stale
 * handles before DoControl routes it to the request, start or event-fetch handling. A report
 * announces a block, and DoData gathers its pieces in pending_ until the block is complete, then
 * commits it into state_. Host events are queued in events_ and signalled through a registered
 * semaphore, and DoFetch hands them out. Public methods take mutex_; the private Do* methods,
 * RaiseLocked and Violation run with it already held.
 */
#include "virtual_mouse/virtual_mouse.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/device/device_presence.h"
#include "core/util/text.h"

namespace tarn {

namespace {

// Eight uppercase hex digits after "0x", e.g. 31 becomes "0x0000001F"; the 16-byte buffer holds
// those 10 characters and the terminator.
std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string RequestName(std::uint32_t type) {
  switch (type) {
    case kRegisterRequest: return "register request";
    case kUnregisterRequest: return "unregister request";
    case kReportRequest: return "report request";
    case kSetupRequest: return "setup request";
    case kDataBlockRequest: return "data-block request";
    default: return "request of type " + Hex32(type);
  }
}

// What is wrong with a DriverRequest, or the empty text when every field is as the driver expects.
std::string CheckRequest(ByteView r) {
  // The type is checked first, so an unknown type is reported before any length or field rule is
  // applied.
  const std::uint32_t type = ReadU32(r, kRequestTypeOffset);
  if (type != kRegisterRequest && type != kUnregisterRequest && type != kReportRequest &&
      type != kSetupRequest && type != kDataBlockRequest)
    return "unknown " + RequestName(type);
  const std::string name = RequestName(type);

  // Only reports (fixed kReportSize) and data blocks (their own declared length, 1 to
  // kRequestDataCapacity) may carry data; every other type must declare length 0.
  const std::uint32_t length = ReadU32(r, kRequestLengthOffset);
  std::uint32_t expectedLength = 0;
  if (type == kReportRequest) expectedLength = kReportSize;
  if (type == kDataBlockRequest) {
    if (length == 0 || length > kRequestDataCapacity)
      return name + ": data length " + std::to_string(length) + " outside 1 to 84";
    expectedLength = length;
  }
  // Each word must hold exactly this value and the first mismatch is reported. The reserved words
  // must be zero, the setup word is only for setup requests, and the report tag is only for
  // reports.
  const struct {
    std::size_t offset;
    std::uint32_t expected;
  } words[] = {
      {4, 0}, {8, 0},
      {kRequestSetupOffset, type == kSetupRequest ? kSetupWord : 0},
      {16, 0}, {20, 0},
      {kRequestLengthOffset, expectedLength},
      {kRequestReportTagOffset, type == kReportRequest ? kReportTag : 0},
      {176, 0},
  };
  for (const auto& w : words) {
    const std::uint32_t got = ReadU32(r, w.offset);
    if (got != w.expected)
      return name + ": offset " + std::to_string(w.offset) + " is " + Hex32(got) + ", expected " + Hex32(w.expected);
  }
  // Everything after the declared data up to the vendor id must be zero, e.g. a 10-byte data block
  // needs zeros from kRequestDataOffset + 10 onwards.
  for (std::size_t at = kRequestDataOffset + expectedLength; at < kRequestVendorOffset; ++at)
    if (r[at] != 0) return name + ": byte " + std::to_string(at) + " after the data is not zero";
  if (ReadU16(r, kRequestVendorOffset) != kMouseVendorId || ReadU16(r, kRequestProductOffset) != kMouseProductId)
    return name + ": wrong USB ids";
  for (std::size_t at = 120; at < kRequestSemaphoreOffset; ++at)
    if (r[at] != 0) return name + ": byte " + std::to_string(at) + " is not zero";
  // Only a register request may carry a semaphore, and it must carry a nonzero one.
  const std::uint32_t semaphore = ReadU32(r, kRequestSemaphoreOffset);
  if (type == kRegisterRequest && semaphore == 0) return name + ": no semaphore";
  if (type != kRegisterRequest && semaphore != 0) return name + ": offset 172 is not zero";
  return {};
}

bool AllZero(ByteView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

// Only references are kept, so the clock and semaphores must outlive the mouse.
VirtualMouse::VirtualMouse(ClockPort& clock, SemaphorePort& semaphores) : clock_(clock), semaphores_(semaphores) {}

DriverHandle VirtualMouse::Open(std::u16string_view path) {
  std::lock_guard lock(mutex_);
  // A substring match together with equal length amounts to the whole path matching, ignoring
  // case. A wrong path is a violation, while an absent mouse or driver fails quietly with the 0
  // handle.
  if (!ContainsIgnoringCase(path, kDriverDevicePath) || path.size() != kDriverDevicePath.size()) {
    Violation("open of an unknown device " + ToUtf8(path));
    return 0;
  }
  // The driver's control device exists only while its mouse is there.
  if (!plugged_ || !driverInstalled_) return 0;
  // Handles are 0x7C, 0x80, 0x84 and so on; none is ever reused, so a handle closed earlier stays
  // unknown.
  const DriverHandle handle = nextHandle_;
  nextHandle_ += 4;
  handles_[handle] = HandleState{};
  return handle;
}

void VirtualMouse::Close(DriverHandle handle) {
  std::lock_guard lock(mutex_);
  // This also catches a second close of the same handle.
  if (handles_.erase(handle) == 0) Violation("close of a handle that is not open");
}

std::vector<std::u16string> VirtualMouse::FirstHardwareIds() {
  std::lock_guard lock(mutex_);
  // The two fixed ids are always listed; the mouse's own id is added only while it is plugged in.
  std::vector<std::u16string> ids = {u"USB\\ROOT_HUB30&VID8086&PID9D2F&REV0021", u"USB\\VID_046D&PID_C31C&REV_6400"};
  if (plugged_) ids.emplace_back(kHardwareId);
  return ids;
}

bool VirtualMouse::Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
                           std::span<std::uint8_t> out) {
  std::lock_guard lock(mutex_);
  LoggedRequest entry;
  // Every call is logged, including ones that fail or arrive on unknown handles.
  entry.time = clock_.TickCount();
  entry.controlCode = code;
  if (code == kControlRequest) entry.requestType = ReadU32(in, kRequestTypeOffset);
  entry.input.assign(in.begin(), in.end());

  // The count rises on every call, and erasing consumes a scheduled failure. E.g. after 5 calls,
  // FailRequest(2) schedules 7, and the 7th call fails.
  const bool failThis = failAt_.erase(++requestCount_) > 0;
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    Violation("request on a handle that is not open");
  } else if (!found->second.stale && !failThis) {
    entry.succeeded = DoControl(found->second, code, in, out, entry);
  }
  log_.push_back(std::move(entry));
  return log_.back().succeeded;
}

bool VirtualMouse::DoControl(HandleState& handle, std::uint32_t code, std::span<const std::uint8_t> in,
                             std::span<std::uint8_t> out, LoggedRequest& entry) {
  switch (code) {
    case kControlRequest:
      if (in.size() != kDriverRequestSize || !out.empty()) {
        Violation("request of " + std::to_string(in.size()) + " bytes in, " + std::to_string(out.size()) + " out");
        return false;
      }
      return DoRequest(handle, in, entry);
    case kControlFetchEvent:
      return DoFetch(in, out, entry);
    case kControlStart:
      // The start payload is recorded before the check, so even a malformed start shows its bytes
      // in the log.
      entry.payload.assign(in.begin(), in.end());
      if (in.size() != 4 || ReadU32(in, 0) != kStartValue || !out.empty()) {
        Violation("start control without the single value 15");
        return false;
      }
      return true;
    default:
      Violation("unknown control code " + Hex32(code));
      return false;
  }
}

bool VirtualMouse::DoRequest(HandleState& handle, ByteView request, LoggedRequest& entry) {
  if (const std::string problem = CheckRequest(request); !problem.empty()) {
    Violation(problem);
    return false;
  }
  const std::uint32_t type = ReadU32(request, kRequestTypeOffset);
  // Register, unregister and setup requests declare length 0, so their payload is empty.
  const ByteView data = request.subspan(kRequestDataOffset, ReadU32(request, kRequestLengthOffset));
  entry.payload.assign(data.begin(), data.end());
  switch (type) {
    case kRegisterRequest:
      // The semaphore belongs to this handle only, so registrations end with Unplug or an
      // unregister on the same handle.
      handle.semaphore = ReadU32(request, kRequestSemaphoreOffset);
      return true;
    case kUnregisterRequest:
      handle.semaphore = 0;
      return true;
    case kSetupRequest:
      ++state_.setupRequests;
      return true;
    case kReportRequest:
      return DoReport(data);
    default:
      return DoData(data);
  }
}

bool VirtualMouse::DoReport(ByteView r) {
  // A new report abandons the unfinished block with a violation and is then handled normally.
  if (pending_) {
    Violation("report " + ToHex(r.first(1)) + " while " + std::to_string(pending_->expected - pending_->received.size()) +
              " bytes of the previous data block are missing");
    pending_.reset();
  }
  auto tailZero = [&](std::size_t from) { return AllZero(r.subspan(from)); };
  // The report's time is recorded with afterReport set, so the first piece is paced from the
  // report rather than from an earlier piece.
  auto start = [&](Block block, std::size_t slot, std::size_t expected, std::size_t pieceSize) {
    pending_ = Pending{block, slot, expected, pieceSize, {}, clock_.TickCount(), true};
    return true;
  };
  switch (r[0]) {
    case 0x01:
      if (!tailZero(2)) break;
      state_.reportRate = r[1];
      return true;
    case 0x0C:
      if (r[1] != 0x01 || !tailZero(5)) break;
      // The colour bytes are reordered: for the report 0C 01 20 10 30, colorRef becomes
      // 0x00302010.
      state_.colorRef = std::uint32_t(r[3]) | std::uint32_t(r[2]) << 8 | std::uint32_t(r[4]) << 16;
      state_.colorReceived = true;
      return true;
    case 0x0D:
      if (r[1] != 0x01 || !tailZero(5)) break;
      state_.mode = {r[2], r[3], r[4]};
      state_.modeReceived = true;
      return true;
    case 0x11:
      // Block reports must equal the program's own report builders byte for byte; any break falls
      // through to the malformed-report violation.
      if (!std::equal(r.begin(), r.end(), SensitivityTableReport().begin())) break;
      return start(Block::Sensitivity, 0, kSensitivityTableSize, kSensitivityTableSize);
    case 0x12:
      if (!std::equal(r.begin(), r.end(), ButtonTableReport().begin())) break;
      return start(Block::Buttons, 0, kButtonTableEntries * 4, kChunkSize);
    case 0x13:
      // The slot is checked before MacroReport(r[2]) is built, so an out-of-range slot never
      // reaches the builder.
      if (r[2] >= kMacroSlots || !std::equal(r.begin(), r.end(), MacroReport(r[2]).begin())) break;
      return start(Block::Macro, r[2], kMacroBlockSize, kChunkSize);
    default:
      break;
  }
  Violation("malformed report " + ToHex(r));
  return false;
}

bool VirtualMouse::DoData(ByteView data) {
  if (!pending_) {
    Violation("data block of " + std::to_string(data.size()) + " bytes without a report announcing it");
    return false;
  }
  Pending& p = *pending_;
  // A wrong piece is refused, but the pending block stays, so a correct piece may still follow.
  if (data.size() != p.pieceSize || p.received.size() + data.size() > p.expected) {
    Violation("data block of " + std::to_string(data.size()) + " bytes where " + std::to_string(p.pieceSize) +
              " are expected");
    return false;
  }
  const std::uint32_t now = clock_.TickCount();
  const std::uint32_t needed = p.afterReport ? kPauseAfterAnnounce : kPauseBeforePiece;
  // The unsigned subtraction stays right across a tick wrap. A piece that comes too early is
  // recorded as a violation but is still taken.
  if (checkPacing_ && now - p.lastTime < needed)
    Violation("data " + std::to_string(now - p.lastTime) + " ms after the previous transfer, " +
              std::to_string(needed) + " ms needed");
  p.lastTime = now;
  p.afterReport = false;
  p.received.insert(p.received.end(), data.begin(), data.end());
  if (p.received.size() < p.expected) return true;

  switch (p.block) {
    case Block::Sensitivity:
      std::copy(p.received.begin(), p.received.end(), state_.sensitivity.begin());
      break;
    case Block::Buttons:
      // Each button entry is a 32-bit word read from 4 consecutive bytes.
      for (std::size_t i = 0; i < kButtonTableEntries; ++i) state_.buttons[i] = ReadU32(p.received, 4 * i);
      break;
    case Block::Macro:
      std::copy(p.received.begin(), p.received.end(), state_.macros[p.slot].begin());
      // The slot is marked written so that StateJson lists only slots that have received a full
      // block.
      state_.slotWritten[p.slot] = true;
      break;
  }
  pending_.reset();
  return true;
}

bool VirtualMouse::DoFetch(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, LoggedRequest& entry) {
  if (in.size() != kDriverEventSize || out.size() != kDriverEventSize) {
    Violation("event fetch with " + std::to_string(in.size()) + " bytes in, " + std::to_string(out.size()) + " out");
    return false;
  }
  if (ReadU16(in, kEventVendorOffset) != kMouseVendorId || ReadU16(in, kEventProductOffset) != kMouseProductId ||
      !AllZero(in.subspan(8))) {
    Violation("event fetch: wrong USB ids or data after them");
    return false;
  }
  // An empty queue fails with no violation; the fetch simply finds nothing.
  if (events_.empty()) return false;
  const std::uint32_t word = events_.front();
  events_.pop_front();
  // `in` and `out` may be one buffer: the driver hands back the input with the event word in front.
  DriverEvent answer;
  std::copy(in.begin(), in.end(), answer.begin());
  WriteU32(answer, kEventWordOffset, word);
  std::copy(answer.begin(), answer.end(), out.begin());
  entry.payload.assign(answer.begin(), answer.begin() + 4);
  return true;
}

void VirtualMouse::Unplug() {
  std::lock_guard lock(mutex_);
  plugged_ = false;
  // Handles stay in the map, so closing them later is no violation and OpenHandleCount still
  // counts them. Their requests fail until the program opens a new handle.
  for (auto& [handle, state] : handles_) state = HandleState{true, 0};
  pending_.reset();
  events_.clear();
}

void VirtualMouse::Plug() {
  std::lock_guard lock(mutex_);
  // Plugging back in does not revive stale handles.
  plugged_ = true;
}

void VirtualMouse::SetDriverInstalled(bool installed) {
  std::lock_guard lock(mutex_);
  driverInstalled_ = installed;
}

bool VirtualMouse::Plugged() const {
  std::lock_guard lock(mutex_);
  return plugged_;
}

bool VirtualMouse::PressButton(std::size_t position) {
  std::lock_guard lock(mutex_);
  if (!plugged_ || position >= kButtonTableEntries) return false;
  const std::uint32_t code = state_.buttons[position];
  // Every other kind of code the mouse performs on its own.
  if ((code & 0xFF) != 0x06) return false;
  // Bits 16 to 23 of the code become bits 8 to 15 of the event, e.g. code 0x00050006 raises
  // kHostEventMask | 0x0500.
  return RaiseLocked(kHostEventMask | (code >> 16 & 0xFF) << 8);
}

bool VirtualMouse::RaiseEvent(std::uint32_t word) {
  std::lock_guard lock(mutex_);
  // While unplugged nothing is raised and false is returned.
  return plugged_ && RaiseLocked(word);
}

bool VirtualMouse::RaiseLocked(std::uint32_t word) {
  // Only the first live, registered handle in ascending handle order gets the event. The word is
  // queued before the release so a woken fetch finds it, and it is taken back out if the release
  // fails.
  for (const auto& [handle, state] : handles_) {
    if (state.stale || !state.semaphore) continue;
    events_.push_back(word);
    if (semaphores_.ReleaseByHandleValue(state.semaphore)) return true;
    events_.pop_back();
    Violation("the registered semaphore " + Hex32(state.semaphore) + " cannot be released");
    return false;
  }
  return false;
}

void VirtualMouse::FailRequest(std::uint32_t k) {
  std::lock_guard lock(mutex_);
  // Zero is ignored; k counts from the calls made so far.
  if (k > 0) failAt_.insert(requestCount_ + k);
}

void VirtualMouse::SetCheckPacing(bool check) {
  std::lock_guard lock(mutex_);
  checkPacing_ = check;
}

VirtualMouse::State VirtualMouse::GetState() const {
  std::lock_guard lock(mutex_);
  State state = state_;
  // Registration is derived from the live handles rather than stored in state_.
  state.registered = std::any_of(handles_.begin(), handles_.end(),
                                 [](const auto& h) { return !h.second.stale && h.second.semaphore; });
  return state;
}

DecodedMacro VirtualMouse::DecodeMacroSlot(std::size_t slot) const {
  std::lock_guard lock(mutex_);
  // A slot out of range gives an empty DecodedMacro.
  return slot < kMacroSlots ? DecodeMacroBlock(state_.macros[slot]) : DecodedMacro{};
}

std::vector<VirtualMouse::LoggedRequest> VirtualMouse::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::string> VirtualMouse::Violations() const {
  std::lock_guard lock(mutex_);
  return violations_;
}

std::size_t VirtualMouse::OpenHandleCount() const {
  std::lock_guard lock(mutex_);
  return handles_.size();
}

void VirtualMouse::ClearLog() {
  std::lock_guard lock(mutex_);
  // The request count and scheduled failures are kept, so FailRequest still counts from the calls
  // made earlier.
  log_.clear();
  violations_.clear();
}

void VirtualMouse::Violation(const std::string& text) {
  // Every violation is prefixed with the clock's tick count; the caller must already hold mutex_.
  violations_.push_back(std::to_string(clock_.TickCount()) + " ms: " + text);
}

std::string VirtualMouse::StateJson() const {
  // GetState takes the lock for the snapshot, and the JSON is built from that copy without it.
  const State state = GetState();
  nlohmann::ordered_json slots = nlohmann::ordered_json::object();
  for (std::size_t slot = 0; slot < kMacroSlots; ++slot)
    if (state.slotWritten[slot]) slots[std::to_string(slot)] = ToHex(state.macros[slot]);
  const nlohmann::ordered_json json = {
      {"buttons", state.buttons},
      {"sensitivity", ToHex(state.sensitivity)},
      {"color", state.colorReceived ? ToHex(LedColorReport(state.colorRef)) : ""},
      {"mode", state.modeReceived ? ToHex(LedModeReport(state.mode[0], state.mode[1], state.mode[2])) : ""},
      {"rate", state.reportRate},
      {"slots", slots},
  };
  return json.dump();
}

std::string VirtualMouse::LogJson(std::size_t count) const {
  std::lock_guard lock(mutex_);
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  // The start index clamps to 0, e.g. 10 entries and a count of 3 give entries 7 to 9, while a
  // count of 0 gives an empty array.
  for (std::size_t i = log_.size() > count ? log_.size() - count : 0; i < log_.size(); ++i) {
    const LoggedRequest& entry = log_[i];
    entries.push_back({{"time", entry.time}, {"code", entry.controlCode}, {"type", entry.requestType},
                       {"ok", entry.succeeded}});
  }
  return entries.dump();
}

}  // namespace tarn
