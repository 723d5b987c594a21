#pragma once

#include <array>
#include <cstdint>

namespace tarn {

// The block the combination-key dialog hands to the button page: byte 0 the modifier bits, byte 1 the
// key, bytes 4..7 the code the mouse sends; the rest zero. It replaces the button's fields from its
// modifier field on.
inline constexpr std::size_t kComboKeyDataSize = 536;
using ComboKeyData = std::array<std::uint8_t, kComboKeyDataSize>;

}  // namespace tarn
