#pragma once
// The HID helper library that the driver channel loads and calls once.

#include <array>
#include <cstdint>

namespace tarn {

// A handle returned by the library; 0 is none.
using HidHandle = std::uintptr_t;

class HidLibraryPort {
 public:
  virtual ~HidLibraryPort() = default;
  // Loads the library and finds its open function; true only when both are there.
  virtual bool Load() = 0;
  // Calls the open function with its eight 32-bit arguments; 0 when not loaded or when it gives none.
  virtual HidHandle OpenHidDevice(const std::array<std::uint32_t, 8>& arguments) = 0;
  virtual void CloseHidHandle(HidHandle handle) = 0;
  // Releases the library; the open function is gone afterwards.
  virtual void Unload() = 0;
};

}  // namespace tarn
