#pragma once
// A HID helper library for tests: present or missing, and a record of how it was called.

#include <vector>

#include "core/platform/hid_library_port.h"

namespace tarn {

class FakeHidLibrary final : public HidLibraryPort {
 public:
  explicit FakeHidLibrary(bool present = true) : present_(present) {}

  bool Load() override {
    ++loads;
    loaded = present_;
    return present_;
  }
  HidHandle OpenHidDevice(const std::array<std::uint32_t, 8>& arguments) override {
    if (!loaded) return 0;
    calls.push_back(arguments);
    return nextHandle;
  }
  void CloseHidHandle(HidHandle handle) override { closed.push_back(handle); }
  void Unload() override {
    if (loaded) ++unloads;
    loaded = false;
  }

  int loads = 0;
  int unloads = 0;
  bool loaded = false;
  HidHandle nextHandle = 0x2A0;
  std::vector<std::array<std::uint32_t, 8>> calls;
  std::vector<HidHandle> closed;

 private:
  bool present_;
};

}  // namespace tarn
