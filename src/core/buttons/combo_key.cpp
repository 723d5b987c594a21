/*
 * Tracks the combination dialog. Modifier keys from the hook switch indicators on, and any other
 * key becomes the combination key in byte 1. FinishCombo writes the mouse's keyboard code at
 * offset 4 and the modifier bits into byte 0. ApplyParameterBlock merges a finished block into a
 * button by encoding the button, overlaying the block and decoding it again.
 */
#include "core/buttons/combo_key.h"

#include <algorithm>

#include "core/keys/key_names.h"
#include "core/settings/settings_model.h"

namespace tarn {

bool ComboKeyState::KeyReported(std::uint32_t k) {
  switch (k) {
    // Generic and left/right codes of a modifier set the same indicator; keys never clear one,
    // only a click does.
    case 0x11: case 0xA2: case 0xA3: indicators_[std::size_t(ComboModifier::Ctrl)] = true; return false;
    case 0x10: case 0xA0: case 0xA1: indicators_[std::size_t(ComboModifier::Shift)] = true; return false;
    case 0x12: case 0xA4: case 0xA5: indicators_[std::size_t(ComboModifier::Alt)] = true; return false;
    case 0x5B: case 0x5C: indicators_[std::size_t(ComboModifier::Win)] = true; return false;
    default:
      lastKey_ = k;
      // Only the low byte of the virtual key fits the block.
      data_[1] = std::uint8_t(k);
      return true;
  }
}

std::uint32_t ComboKeyState::EncodeCombo() const {
  std::uint32_t m = 0, s = 0;
  // The single-modifier usage is that of the last modifier on in this order.
  if (IsOn(ComboModifier::Shift)) m |= kModifierShift, s = 0xE1;
  if (IsOn(ComboModifier::Ctrl)) m |= kModifierCtrl, s = 0xE0;
  if (IsOn(ComboModifier::Alt)) m |= kModifierAlt, s = 0xE2;
  if (IsOn(ComboModifier::Win)) m |= kModifierWin, s = 0xE3;
  const std::uint32_t u = KeyUsageOf(lastKey_);
  // A key with modifiers gives its usage at bit 16 and the modifier bits at bit 8; modifiers alone
  // give only the last one's usage, so Shift plus Alt gives 0xE2 << 16.
  if (m != 0 && u != 0) return (u << 16) | (m << 8);
  if (m != 0) return s << 16;
  return u << 16;
}

std::optional<ComboKeyData> ComboKeyState::FinishCombo() {
  WriteU32(data_, 4, EncodeCombo());
  if (IsOn(ComboModifier::Ctrl)) data_[0] |= kModifierCtrl;
  if (IsOn(ComboModifier::Shift)) data_[0] |= kModifierShift;
  if (IsOn(ComboModifier::Alt)) data_[0] |= kModifierAlt;
  if (IsOn(ComboModifier::Win)) data_[0] |= kModifierWin;
  // Nothing is returned only when bytes 0 to 3 are all zero, that is no modifier and no reported
  // key.
  if (ReadU32(data_, 0) == 0) return std::nullopt;
  return data_;
}

void ApplyParameterBlock(ButtonAssignment& button, ByteView block) {
  // The block is the button's image from comboModifiers on; decode it in place of those fields.
  Bytes image(kButtonAssignmentSize, 0);
  EncodeButtonAssignment(button, image);
  std::fill_n(image.begin() + layout::kComboModifiers, layout::kParameterBlockSize, std::uint8_t{0});
  std::copy_n(block.begin(), std::min(block.size(), layout::kParameterBlockSize), image.begin() + layout::kComboModifiers);
  button = DecodeButtonAssignment(image);
}

}  // namespace tarn
