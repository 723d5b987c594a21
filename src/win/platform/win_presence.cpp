/*
 * Lists the first hardware ID of each present device that SetupAPI enumerates under the USB
 * enumerator, across all device classes, in enumeration order.
 */
#include "win/platform/win_presence.h"

#include <windows.h>
#include <setupapi.h>

#include "core/device/device_presence.h"

namespace tarn {

std::vector<std::u16string> Win32Presence::FirstHardwareIds() {
  std::vector<std::u16string> ids;
  HDEVINFO devices = SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  if (devices == INVALID_HANDLE_VALUE) return ids;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // The loop ends when SetupDiEnumDeviceInfo fails at the first index past the last device.
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    // A list that does not fit is not read, and its device does not count.
    BYTE buffer[260];
    DWORD type = 0, size = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_HARDWAREID, &type, buffer, sizeof buffer, &size))
      continue;
    if (size > sizeof buffer) continue;
    ids.push_back(FirstStringOfList(ByteView(buffer, size)));
  }
  SetupDiDestroyDeviceInfoList(devices);
  return ids;
}

}  // namespace tarn
