#pragma once
// The mouse's kernel driver as the program reaches it: a control device opened by path, control
// requests with an input and an output buffer, and close.

#include <cstdint>
#include <span>
#include <string_view>

namespace tarn {

// An open driver device. 0 is never a valid handle.
using DriverHandle = std::uintptr_t;

class DriverPort {
 public:
  virtual ~DriverPort() = default;
  // Opens an existing device for reading and writing, shared for reading; 0 when it cannot be opened.
  virtual DriverHandle Open(std::u16string_view path) = 0;
  // Sends one control request and waits for its completion. `in` and `out` may be the same memory;
  // the driver reads all of `in` before it writes `out`. True when the driver completed it with success.
  virtual bool Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
                       std::span<std::uint8_t> out) = 0;
  virtual void Close(DriverHandle handle) = 0;
};

}  // namespace tarn
