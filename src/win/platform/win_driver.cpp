#include "win/platform/win_driver.h"

#include "win/platform/win_text.h"

namespace tarn {

DriverHandle Win32Driver::Open(std::u16string_view path) {
  HANDLE handle = CreateFileW(ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<DriverHandle>(handle);
}

bool Win32Driver::Control(DriverHandle handle, std::uint32_t code, std::span<const std::uint8_t> in,
                          std::span<std::uint8_t> out) {
  DWORD returned = 0;
  // Buffered transfers: the system copies the input before the driver writes the output, so one
  // buffer may serve as both.
  return DeviceIoControl(reinterpret_cast<HANDLE>(handle), code, const_cast<std::uint8_t*>(in.data()),
                         DWORD(in.size()), out.empty() ? nullptr : out.data(), DWORD(out.size()), &returned,
                         nullptr) != FALSE;
}

void Win32Driver::Close(DriverHandle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace tarn
