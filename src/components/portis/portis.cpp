// Portis.dll: opens the mouse's HID interface (see hid_request.h for what the arguments mean).

#include <windows.h>
// After windows.h. The HID headers declare C functions without saying so.
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <cstdint>

#include "components/portis/hid_request.h"

namespace {

class DeviceList {
 public:
  explicit DeviceList(const GUID& interfaceClass)
      : list_(SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
  ~DeviceList() {
    if (valid()) SetupDiDestroyDeviceInfoList(list_);
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  bool valid() const { return list_ != INVALID_HANDLE_VALUE; }
  HDEVINFO get() const { return list_; }

 private:
  HDEVINFO list_;
};

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The detail record of one interface (a header followed by its path) in a block of the process heap. (No
// standard containers in this library: they would bring the C++ library's run-time into a DLL this small,
// about 120 kB of code, mapped in every process that loads it.)
class InterfaceDetail {
 public:
  InterfaceDetail(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& data) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(list, &data, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return;
    // HeapAlloc's blocks are aligned for the header.
    detail_ = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size));
    if (!detail_) return;
    detail_->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(list, &data, detail_, size, nullptr, nullptr) ||
        detail_->DevicePath[0] == L'\0') {
      HeapFree(GetProcessHeap(), 0, detail_);
      detail_ = nullptr;
    }
  }
  ~InterfaceDetail() {
    if (detail_) HeapFree(GetProcessHeap(), 0, detail_);
  }
  InterfaceDetail(const InterfaceDetail&) = delete;
  InterfaceDetail& operator=(const InterfaceDetail&) = delete;
  // The interface's path, or null when it could not be read.
  const wchar_t* Path() const { return detail_ ? detail_->DevicePath : nullptr; }

 private:
  SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail_ = nullptr;
};

// Reads the ids and the top-level collection of one interface; false when it cannot be asked.
bool Describe(const wchar_t* path, const portis::HidRequest& request, portis::HidInterfaceInfo& info) {
  // No access rights: enough for attributes and capabilities, and allowed even on interfaces others hold.
  FileHandle probe(CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!probe.valid()) return false;
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof(attributes);
  if (!HidD_GetAttributes(probe.get(), &attributes)) return false;
  info.vendorId = attributes.VendorID;
  info.productId = attributes.ProductID;
  if (!portis::MatchesDevice(request, info)) return true;  // no need to read the collection
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  if (!HidD_GetPreparsedData(probe.get(), &preparsed)) return false;
  HIDP_CAPS caps{};
  const bool haveCaps = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
  HidD_FreePreparsedData(preparsed);
  if (!haveCaps) return false;
  info.usagePage = caps.UsagePage;
  info.usage = caps.Usage;
  return true;
}

}  // namespace

extern "C" __declspec(dllexport) HANDLE OpenHidDevice(std::uint32_t usagePage, std::uint32_t usage,
                                                      std::uint32_t vendorId, std::uint32_t productId,
                                                      std::uint32_t desiredAccess, std::uint32_t matchIndex,
                                                      std::uint32_t shareMode, std::uint32_t flagsAndAttributes) {
  const std::uint32_t arguments[8] = {usagePage, usage,      vendorId,  productId,
                                      desiredAccess, matchIndex, shareMode, flagsAndAttributes};
  const portis::HidRequest request = portis::HidRequestFromArguments(arguments);

  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  DeviceList list(hidClass);
  if (!list.valid()) return nullptr;

  std::uint32_t skip = request.matchIndex;
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof(data);
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(list.get(), nullptr, &hidClass, index, &data); ++index) {
    const InterfaceDetail detail(list.get(), data);
    const wchar_t* path = detail.Path();
    if (!path) continue;
    portis::HidInterfaceInfo info;
    if (!Describe(path, request, info)) continue;
    if (!portis::MatchesDevice(request, info) || !portis::MatchesCollection(request, info)) continue;
    if (skip-- != 0) continue;
    HANDLE handle = CreateFileW(path, request.desiredAccess, request.shareMode, nullptr, OPEN_EXISTING,
                                request.flagsAndAttributes, nullptr);
    // The caller tests for null, never for INVALID_HANDLE_VALUE.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  }
  return nullptr;
}
