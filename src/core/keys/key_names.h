#pragma once
// The program's fixed vocabulary of keys: HID usages, display names, combination texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

class KeyboardLayoutPort;

struct KeyUsagePair {
  std::uint8_t usage;       // USB HID keyboard usage (page 0x07)
  std::uint8_t virtualKey;  // Windows virtual-key code
};

// HID usage of a virtual-key code, 0 when the key has none. Enter (0x0D) gives 0x28, never the
// keypad Enter usage.
std::uint8_t KeyUsageOf(std::uint32_t virtualKey);

// Display name of a virtual-key code for combination texts. Unlisted codes are named by the character
// the layout gives the key (upper-case for letters); a key without a character by its own name ("Volume
// Up", "Browser Back", "F13") or, lacking one, "Key " and its code in hex. Only 0x00, 0xFF and codes above
// 255 give the empty text.
std::u16string VirtualKeyName(std::uint32_t code, KeyboardLayoutPort& layout);

// Modifier bits of a combination (the HID modifier byte's order).
inline constexpr std::uint8_t kModifierCtrl = 0x01;
inline constexpr std::uint8_t kModifierShift = 0x02;
inline constexpr std::uint8_t kModifierAlt = 0x04;
inline constexpr std::uint8_t kModifierWin = 0x08;

// Text of a combination from the first bytes of its data (byte 0 modifier bits, byte 1 the key):
// "Ctrl + Alt + Shift + Win + <key>", the modifiers only when asked for.
std::u16string ComboText(std::uint32_t comboData, bool withModifiers, KeyboardLayoutPort& layout);

// Name of a key in the macro event list, the empty text for a code the table lacks.
std::u16string_view KeyNameLookup(std::uint8_t code);

}  // namespace tarn
