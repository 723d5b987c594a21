/*
 * OpenMenu makes a control current and records which macro id stands behind each macro command of
 * its menu. ApplyMenuChoice turns the reported item and group into that control's
 * ButtonAssignment, running any file, folder, combination or macro dialog the choice needs, and
 * then clears the current control. A choice is refused when it would leave no control with the
 * left click. HoverLink works on its own: it derives lit label states from the cursor position.
 */
#include "core/buttons/button_page.h"

#include "core/buttons/combo_key.h"
#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/macros/macro_store.h"
#include "core/platform/dialogs_port.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_store.h"

namespace tarn {

FunctionMenu ButtonPage::OpenMenu(int control) {
  currentButton_ = control;
  // at() throws for a control outside 0 to 6 instead of reading past the seven menu variants.
  FunctionMenu menu = BuildFunctionMenu(kControlMenus.at(std::size_t(control)), language_, macros_);
  // Kept so ApplyMenuChoice can turn a macro command number back into its macro id.
  macroIdByMenuId_ = menu.macroIdByMenuId;
  return menu;
}

FileChooser ButtonPage::ChooserFor(std::uint32_t item) {
  switch (item) {
    case menu::kPlaySound: return {u"(*.wav)|*.wav||", u"*.wav", u".wav", u"c:\\Windows\\Media"};
    case menu::kRunProgram: return {u"(*.*)|*.*||", u"*.*", u".*", u"c:\\Program Files"};
    default: return {u"(*.*)|*.*||", u"*.*", u".*", u"D:\\"};
  }
}

bool ButtonPage::ChooseSoftwareAction(std::uint32_t item) {
  std::uint32_t type = 0;
  std::optional<std::u16string> target;
  switch (item) {
    case menu::kPlaySound: type = kActionPlaySound; break;
    case menu::kRunProgram: type = kActionRunProgram; break;
    case menu::kOpenFile: type = kActionOpenFile; break;
    case menu::kOpenFolder: type = kActionOpenFolder; break;
    default: return false;
  }
  // A cancelled chooser returns nothing, and the button is left unchanged.
  target = item == menu::kOpenFolder ? dialogs_.ChooseFolder() : dialogs_.ChooseFile(ChooserFor(item));
  if (!target) return false;
  ButtonAssignment& b = settings_.model.buttons[std::size_t(currentButton_)];
  b.kind = kKindSoftwareAction;
  // The control index is added to the type before shifting: a run-program action on control 2
  // gives ((0xD0 + 2) << 16) | 6 = 0xD20006.
  b.actionCode = ((type + std::uint32_t(currentButton_)) << 16) | 6;
  b.actionTarget = FitTextField(*target);
  b.label = FitTextField(*target);
  return true;
}

bool ButtonPage::StoreMacro(std::uint32_t macroId, std::uint32_t choice) {
  const auto record = macros_.ReadMacro(macroId);
  // A macro id without a record stores nothing and leaves the button as it was.
  if (!record) return false;
  ButtonAssignment& b = settings_.model.buttons[std::size_t(currentButton_)];
  b.kind = kKindMacro;
  // The macro id goes to the current Profile's table; the choice number goes to the button itself.
  settings_.Current().macroIds[std::size_t(currentButton_)] = macroId;
  b.macroChoice = choice;
  b.label = FitTextField(record->name);
  return true;
}

std::optional<int> ButtonPage::ApplyMenuChoice(std::uint32_t item, std::uint32_t group) {
  const int i = currentButton_;
  // Without a current control (no OpenMenu before, or the choice already applied) nothing changes.
  if (i < 0 || i >= int(kButtonCount)) return std::nullopt;
  auto& buttons = settings_.model.buttons;

  // Choosing the left click for this control never needs the check below.
  const bool choosingLeftClick = item == kKindLeftClick && group == menu::kMouseFunctions;
  if (!choosingLeftClick) {
    bool another = false;
    // The check runs before any dialog, so even a choice that would later be cancelled is refused;
    // a refusal leaves currentButton_ set.
    for (std::size_t j = 0; j < kButtonCount; ++j) another = another || (int(j) != i && buttons[j].kind == kKindLeftClick);
    if (!another) {
      // At least one control keeps the left click.
      dialogs_.ShowInfoBox(language_.Text("str_msg1"), InfoBoxMode::OkOnly);
      return std::nullopt;
    }
  }

  ButtonAssignment& b = buttons[std::size_t(i)];
  bool stored = false;
  bool macro = false;
  switch (group) {
    case menu::kSoftwareActions:
      stored = ChooseSoftwareAction(item);
      break;
    case menu::kMouseFunctions:
    case menu::kBasicFunctions:
    case menu::kMedia:
    case menu::kScreenshots:
    case menu::kWindowsKeys:
      b.kind = item;
      b.label = FitTextField(FunctionKindText(item, language_));
      stored = true;
      break;
    case menu::kCombination: {
      if (const auto block = dialogs_.RunComboKeyDialog()) {
        b.kind = kKindCombination;
        ApplyParameterBlock(b, *block);
        b.label = FitTextField(ComboText(b.comboModifiers, true, layout_));
        stored = true;
      }
      break;
    }
    case menu::kMacros:
      macro = true;
      if (item == menu::kMore) {
        if (const auto pick = dialogs_.RunMacroPicker(b.macroChoice))
          stored = StoreMacro(pick->macroId, std::uint32_t(pick->row + 1));
      } else if (item >= 1 && item <= kMenuMacroCount) {
        // Commands 1 to 20 map through the ids recorded by OpenMenu.
        stored = StoreMacro(macroIdByMenuId_[item], item);
      }
      break;
    default:
      // Any other group id is stored as the kind itself, with that group's text as the label.
      b.kind = group;
      b.label = FitTextField(FunctionKindText(group, language_));
      stored = true;
      break;
  }
  // Only a stored non-macro assignment clears the macro link; a failed or cancelled choice keeps
  // it.
  if (stored && !macro) {
    settings_.Current().macroIds[std::size_t(i)] = 0;
    b.macroChoice = 0;
  }
  // The control is returned even when nothing was stored, so its label is shown again.
  currentButton_ = -1;
  return i;
}

// Every label but the one under the cursor goes dark; that one lights only with the main window in
// front and otherwise keeps its previous state.
std::array<bool, 7> ButtonPage::HoverLink(const std::array<bool, 7>& lit, int labelUnderCursor, bool mainWindowInFront) {
  std::array<bool, 7> next = lit;
  for (int i = 0; i < 7; ++i) {
    if (i == labelUnderCursor) {
      if (mainWindowInFront) next[std::size_t(i)] = true;
    } else {
      next[std::size_t(i)] = false;
    }
  }
  return next;
}

}  // namespace tarn
