#pragma once
// The fixed packets exchanged with the mouse's kernel driver.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/util/bytes.h"

namespace tarn {

inline constexpr std::u16string_view kDriverDevicePath = u"\\\\.\\mcfltr";
inline constexpr std::uint16_t kMouseVendorId = 0x5D1B;
inline constexpr std::uint16_t kMouseProductId = 0x7203;

// Control codes: device type 0x22, buffered transfer, any access.
inline constexpr std::uint32_t kControlFetchEvent = 0x222408;  // DriverEvent in and out
inline constexpr std::uint32_t kControlRequest = 0x22240C;     // DriverRequest in, nothing out
inline constexpr std::uint32_t kControlStart = 0x222410;       // u32 15 in, nothing out
inline constexpr std::uint32_t kStartValue = 15;

// Request types.
inline constexpr std::uint32_t kRegisterRequest = 1;
inline constexpr std::uint32_t kUnregisterRequest = 2;
inline constexpr std::uint32_t kReportRequest = 8;
inline constexpr std::uint32_t kSetupRequest = 32;
inline constexpr std::uint32_t kDataBlockRequest = 256;

// Layout of a DriverRequest.
inline constexpr std::size_t kDriverRequestSize = 180;
inline constexpr std::size_t kRequestTypeOffset = 0;
inline constexpr std::size_t kRequestSetupOffset = 12;
inline constexpr std::size_t kRequestLengthOffset = 24;
inline constexpr std::size_t kRequestReportTagOffset = 28;
inline constexpr std::size_t kRequestDataOffset = 32;
inline constexpr std::size_t kRequestDataCapacity = 84;
inline constexpr std::size_t kRequestVendorOffset = 116;
inline constexpr std::size_t kRequestProductOffset = 118;
inline constexpr std::size_t kRequestSemaphoreOffset = 172;
inline constexpr std::uint32_t kSetupWord = 0x00010004;
inline constexpr std::uint32_t kReportTag = 0x00020300;

// Device reports are 8 bytes.
inline constexpr std::size_t kReportSize = 8;
using Report = std::array<std::uint8_t, kReportSize>;

// Layout of a DriverEvent.
inline constexpr std::size_t kDriverEventSize = 60;
inline constexpr std::size_t kEventWordOffset = 0;
inline constexpr std::size_t kEventVendorOffset = 4;
inline constexpr std::size_t kEventProductOffset = 6;

// An event word of a button that holds a host-event code: bits 30, 15 and 14 set, the code's event
// byte in bits 8 to 15.
inline constexpr std::uint32_t kHostEventMask = 0x4000C000;
inline constexpr bool IsHostEventWord(std::uint32_t word) { return (word & kHostEventMask) == kHostEventMask; }
inline constexpr std::uint8_t HostEventByte(std::uint32_t word) { return std::uint8_t(word >> 8); }

using DriverRequest = std::array<std::uint8_t, kDriverRequestSize>;
using DriverEvent = std::array<std::uint8_t, kDriverEventSize>;

DriverRequest MakeRegisterRequest(std::uint32_t semaphoreHandleValue);
DriverRequest MakeUnregisterRequest();
DriverRequest MakeSetupRequest();
DriverRequest MakeReportRequest(const Report& report);
// At most kRequestDataCapacity bytes are carried; more is the caller's fault and is cut.
DriverRequest MakeDataBlockRequest(ByteView data);
// The buffer the event thread starts with: zero, with the two USB ids.
DriverEvent MakeDriverEventBuffer();

}  // namespace tarn
