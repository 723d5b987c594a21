#pragma once
// What a caller of OpenHidDevice asks for, read from its eight 32-bit arguments, in order:
//
//   1 usage page of the top-level collection     0 = any
//   2 usage of the top-level collection          0 = any
//   3 USB vendor id                              0 = the mouse's, 0x5D1B
//   4 USB product id                             0 = the mouse's, 0x7203
//   5 desired access for CreateFileW             0 = query only (enough to hold the interface, no I/O)
//   6 which of the matching interfaces, from 0   (a device can expose the same collection twice)
//   7 share mode for CreateFileW                 e.g. 1 = FILE_SHARE_READ
//   8 flags and attributes for CreateFileW       e.g. 0x40000000 = FILE_FLAG_OVERLAPPED
//
// The configurator passes 0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000: the mouse's vendor collection, opened for
// overlapped use without read or write access, sharing reads.

#include <cstdint>

namespace portis {

inline constexpr std::uint16_t kMouseVendorId = 0x5D1B;
inline constexpr std::uint16_t kMouseProductId = 0x7203;

struct HidRequest {
  std::uint32_t usagePage = 0;
  std::uint32_t usage = 0;
  std::uint32_t vendorId = kMouseVendorId;
  std::uint32_t productId = kMouseProductId;
  std::uint32_t desiredAccess = 0;
  std::uint32_t matchIndex = 0;
  std::uint32_t shareMode = 0;
  std::uint32_t flagsAndAttributes = 0;
};

// What one present HID interface says about itself.
struct HidInterfaceInfo {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
};

HidRequest HidRequestFromArguments(const std::uint32_t (&arguments)[8]);

// Only the ids decide; the collection is compared when the request names it.
bool MatchesDevice(const HidRequest& request, const HidInterfaceInfo& info);
bool MatchesCollection(const HidRequest& request, const HidInterfaceInfo& info);

}  // namespace portis

extern "C" {
// "OpenHidDevice"(the eight arguments above) -> the interface's handle (a HANDLE), or INVALID_HANDLE_VALUE.
using PortisOpenHidDevice = void* (*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint32_t, std::uint32_t);
}
