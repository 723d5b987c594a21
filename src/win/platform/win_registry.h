/*
 * Declares the Win32 adapter of the registry port. Its handles are HKEYs cast to RegHandle, and
 * each key it opens or creates is to be passed to CloseKey; the predefined local-machine root is
 * the exception.
 */
#pragma once
#include "core/platform/registry_port.h"

namespace tarn {

// The Windows registry; every key opened with read and write access.
class Win32Registry final : public RegistryPort {
 public:
  RegStatus OpenKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) override;
  RegStatus CreateKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) override;
  void CloseKey(RegHandle key) override;
  RegStatus QueryValue(RegHandle key, std::u16string_view name, std::uint32_t& type,
                       std::span<std::uint8_t> buffer, std::uint32_t& size) override;
  RegStatus SetValue(RegHandle key, std::u16string_view name, std::uint32_t type,
                     std::span<const std::uint8_t> data) override;
  RegStatus EnumSubKey(RegHandle key, std::uint32_t index, std::u16string& name) override;
  RegStatus DeleteKey(RegHandle key, std::u16string_view subKey) override;
};

}  // namespace tarn
