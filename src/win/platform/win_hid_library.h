#pragma once
#include <windows.h>

#include <string>

#include "core/platform/hid_library_port.h"

namespace tarn {

// "Portis.dll" loaded by its full path in the program's folder, never through the search path.
class Win32HidLibrary final : public HidLibraryPort {
 public:
  // `folder` ends with a backslash.
  explicit Win32HidLibrary(std::u16string folder) : folder_(std::move(folder)) {}
  Win32HidLibrary(const Win32HidLibrary&) = delete;
  Win32HidLibrary& operator=(const Win32HidLibrary&) = delete;
  ~Win32HidLibrary() override { Unload(); }

  bool Load() override;
  HidHandle OpenHidDevice(const std::array<std::uint32_t, 8>& arguments) override;
  void CloseHidHandle(HidHandle handle) override;
  void Unload() override;

 private:
  using OpenFunction = HANDLE(__cdecl*)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);

  std::u16string folder_;
  HMODULE module_ = nullptr;
  OpenFunction open_ = nullptr;
};

}  // namespace tarn
