#pragma once

#include <cstdint>
#include <optional>

namespace tarn {

// The character a virtual key produces on the current keyboard layout with no other key held.
class KeyboardLayoutPort {
 public:
  virtual ~KeyboardLayoutPort() = default;
  // The low 8 bits of the character, or nothing when the key produces none.
  virtual std::optional<std::uint8_t> CharacterOfKey(std::uint32_t virtualKey) = 0;
};

}  // namespace tarn
