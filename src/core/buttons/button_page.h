#pragma once
// What the button page decides: which function each of the seven controls holds, from a menu choice
// and the parameter dialog it needs. The window shows the labels and forwards menu choices here.

#include <array>
#include <cstdint>
#include <optional>

#include "core/buttons/function_menu.h"
#include "core/platform/dialogs_port.h"

namespace tarn {

class DialogsPort;
class KeyboardLayoutPort;
class LanguageTable;
class MacroStore;
struct SettingsState;

// The variant of each control's menu.
inline constexpr std::array<MenuVariant, 7> kControlMenus = {MenuVariant::A, MenuVariant::A, MenuVariant::A,
                                                             MenuVariant::A, MenuVariant::A, MenuVariant::B,
                                                             MenuVariant::C};

// Software action types, byte 2 of the action code before the control index is added.
inline constexpr std::uint32_t kActionPlaySound = 0xC0;
inline constexpr std::uint32_t kActionRunProgram = 0xD0;
inline constexpr std::uint32_t kActionOpenFile = 0xE0;
inline constexpr std::uint32_t kActionOpenFolder = 0xF0;

class ButtonPage {
 public:
  ButtonPage(SettingsState& settings, const LanguageTable& language, KeyboardLayoutPort& layout, MacroStore& macros,
             DialogsPort& dialogs)
      : settings_(settings), language_(language), layout_(layout), macros_(macros), dialogs_(dialogs) {}

  // A label was clicked: the control becomes current and its menu is built.
  FunctionMenu OpenMenu(int control);
  // The menu reported a choice. Returns the control whose label must be shown again, when one changed
  // or was asked about.
  std::optional<int> ApplyMenuChoice(std::uint32_t item, std::uint32_t group);

  int currentButton() const { return currentButton_; }

  // The hover link: the hot spot of the label under the cursor is lit while the main window is in front.
  // Returns the new lit states; `labelUnderCursor` is -1 when the cursor is over no label.
  static std::array<bool, 7> HoverLink(const std::array<bool, 7>& lit, int labelUnderCursor, bool mainWindowInFront);

  // File chooser of a software action item (128 to 130).
  static FileChooser ChooserFor(std::uint32_t item);

 private:
  bool ChooseSoftwareAction(std::uint32_t item);
  bool StoreMacro(std::uint32_t macroId, std::uint32_t choice);

  SettingsState& settings_;
  const LanguageTable& language_;
  KeyboardLayoutPort& layout_;
  MacroStore& macros_;
  DialogsPort& dialogs_;
  int currentButton_ = -1;
  std::array<std::uint32_t, kMenuMacroCount + 1> macroIdByMenuId_{};
};

}  // namespace tarn
