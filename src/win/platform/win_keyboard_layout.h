/*
 * Maps a virtual key to the character it types when no modifier key is held.
 */
#pragma once
#include "core/platform/keyboard_layout_port.h"

namespace tarn {

class Win32KeyboardLayout final : public KeyboardLayoutPort {
 public:
  std::optional<std::uint8_t> CharacterOfKey(std::uint32_t virtualKey) override;
};

}  // namespace tarn
