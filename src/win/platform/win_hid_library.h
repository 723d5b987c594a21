#pragma once
#include <windows.h>

#include <string>

#include "components/portis/hid_request.h"
#include "core/platform/hid_library_port.h"
#include "win/platform/win_library.h"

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
  std::u16string folder_;
  CompanionLibrary library_;
  PortisOpenHidDevice open_ = nullptr;
};

}  // namespace tarn
