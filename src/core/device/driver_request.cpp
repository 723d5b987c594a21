/*
 * Builds the fixed-size packets for the driver. Each request starts from a zeroed 180-byte Base
 * holding its type and the mouse's vendor and product ids, then adds its own fields.
 */
#include "core/device/driver_request.h"

#include <algorithm>

namespace tarn {

namespace {

DriverRequest Base(std::uint32_t type) {
  DriverRequest request{};
  WriteU32(request, kRequestTypeOffset, type);
  WriteU16(request, kRequestVendorOffset, kMouseVendorId);
  WriteU16(request, kRequestProductOffset, kMouseProductId);
  return request;
}

}  // namespace

DriverRequest MakeRegisterRequest(std::uint32_t semaphoreHandleValue) {
  DriverRequest request = Base(kRegisterRequest);
  WriteU32(request, kRequestSemaphoreOffset, semaphoreHandleValue);
  return request;
}

DriverRequest MakeUnregisterRequest() { return Base(kUnregisterRequest); }

DriverRequest MakeSetupRequest() {
  DriverRequest request = Base(kSetupRequest);
  WriteU32(request, kRequestSetupOffset, kSetupWord);
  return request;
}

DriverRequest MakeReportRequest(const Report& report) {
  DriverRequest request = Base(kReportRequest);
  WriteU32(request, kRequestLengthOffset, kReportSize);
  WriteU32(request, kRequestReportTagOffset, kReportTag);
  std::copy(report.begin(), report.end(), request.begin() + kRequestDataOffset);
  return request;
}

DriverRequest MakeDataBlockRequest(ByteView data) {
  DriverRequest request = Base(kDataBlockRequest);
  // Capping at 84 keeps the copy within bytes 32 to 115, short of the vendor id at 116. A 100-byte
  // input is cut to 84, and the length field says 84.
  const std::size_t n = std::min(data.size(), kRequestDataCapacity);
  WriteU32(request, kRequestLengthOffset, std::uint32_t(n));
  std::copy_n(data.begin(), n, request.begin() + kRequestDataOffset);
  return request;
}

DriverEvent MakeDriverEventBuffer() {
  // The ids sit at bytes 4 and 6, after the event word at 0.
  DriverEvent event{};
  WriteU16(event, kEventVendorOffset, kMouseVendorId);
  WriteU16(event, kEventProductOffset, kMouseProductId);
  return event;
}

}  // namespace tarn
