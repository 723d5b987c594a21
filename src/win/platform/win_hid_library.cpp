#include "win/platform/win_hid_library.h"

#include "win/platform/win_text.h"

namespace tarn {

bool Win32HidLibrary::Load() {
  if (module_) return open_ != nullptr;
  const std::wstring path = ToWide(folder_) + L"Portis.dll";
  // Its own dependencies come from its folder and the system folder only.
  module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module_) return false;
  open_ = reinterpret_cast<OpenFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "OpenHidDevice")));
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
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  open_ = nullptr;
}

}  // namespace tarn
