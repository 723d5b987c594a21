#pragma once
// The combination-key dialog's state: the four modifier indicators, the last key reported and the
// 536-byte block it hands to the button page.

#include <array>
#include <cstdint>
#include <optional>

#include "core/keys/combo_key_data.h"
#include "core/util/bytes.h"

namespace tarn {

struct ButtonAssignment;

enum class ComboModifier { Ctrl, Alt, Shift, Win };

class ComboKeyState {
 public:
  // A key reported by the keyboard hook (down or up alike). Modifier keys switch their indicator on;
  // any other key becomes the combination's key. Returns true when the key area must be repainted.
  bool KeyReported(std::uint32_t virtualKey);
  // A click on an indicator flips it.
  void ToggleIndicator(ComboModifier modifier) { indicators_[std::size_t(modifier)] ^= true; }
  bool IsOn(ComboModifier modifier) const { return indicators_[std::size_t(modifier)]; }
  std::uint32_t lastKey() const { return lastKey_; }
  const ComboKeyData& data() const { return data_; }

  // The keyboard code the mouse sends for the combination (stored into the block by Finish).
  std::uint32_t EncodeCombo() const;
  // OK: the finished block, or nothing when neither a key nor a modifier was chosen (the dialog then
  // ends as if cancelled).
  std::optional<ComboKeyData> FinishCombo();

 private:
  std::array<bool, 4> indicators_{};
  std::uint32_t lastKey_ = 0;
  ComboKeyData data_{};
};

// Copies a parameter block (the combination dialog's result) over the button's fields comboModifiers
// to the reserved word.
void ApplyParameterBlock(ButtonAssignment& button, ByteView block);

}  // namespace tarn
