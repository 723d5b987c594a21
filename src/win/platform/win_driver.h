#pragma once
#include "core/platform/driver_port.h"

namespace tarn {

// The driver's control device through CreateFileW and DeviceIoControl.
class Win32Driver final : public DriverPort {
 public:
  DriverHandle Open(std::u16string_view path) override;
  bool Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
               std::span<std::uint8_t> out) override;
  void Close(DriverHandle handle) override;
};

}  // namespace tarn
