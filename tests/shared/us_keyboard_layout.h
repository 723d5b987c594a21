#pragma once
// A keyboard layout for tests: the US layout's unshifted characters.

#include "core/platform/keyboard_layout_port.h"

namespace tarn {

class UsKeyboardLayout final : public KeyboardLayoutPort {
 public:
  std::optional<std::uint8_t> CharacterOfKey(std::uint32_t vk) override {
    if (vk >= 0x41 && vk <= 0x5A) return std::uint8_t(vk + 0x20);  // letters come out lower-case
    if (vk >= 0x30 && vk <= 0x39) return std::uint8_t(vk);
    switch (vk) {
      case 0xBA: return ';';
      case 0xBB: return '=';
      case 0xBC: return ',';
      case 0xBD: return '-';
      case 0xBE: return '.';
      case 0xBF: return '/';
      case 0xC0: return '`';
      case 0xDB: return '[';
      case 0xDC: return '\\';
      case 0xDD: return ']';
      case 0xDE: return '\'';
      default: return std::nullopt;
    }
  }
};

}  // namespace tarn
