/*
 * Loads Portis.dll once from the given folder and keeps its OpenHidDevice export. Opening a device
 * passes the eight arguments in order and turns INVALID_HANDLE_VALUE into handle 0.
 */
#include "win/platform/win_hid_library.h"

#include "win/platform/win_text.h"

namespace tarn {

bool Win32HidLibrary::Load() {
  // A repeated Load reports the earlier result without loading the library again.
  if (library_.Loaded()) return open_ != nullptr;
  if (!library_.Load(ToWide(folder_), L"Portis.dll")) return false;
  open_ = library_.Function<PortisOpenHidDevice>("OpenHidDevice");
  return open_ != nullptr;
}

HidHandle Win32HidLibrary::OpenHidDevice(const std::array<std::uint32_t, 8>& a) {
  if (!open_) return 0;
  HANDLE handle = open_(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  return handle == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<HidHandle>(handle);
}

void Win32HidLibrary::CloseHidHandle(HidHandle handle) {
  if (handle) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

void Win32HidLibrary::Unload() {
  library_.Unload();
  open_ = nullptr;
}

}  // namespace tarn
