#pragma once
// The dialogs the core asks for, as the program shows them: the skinned message box, the system's file
// and folder choosers. The combination-key dialog and the macro picker are reached through hooks the
// pages that own them install.

#include <windows.h>

#include <functional>

#include "core/keys/combo_key_data.h"
#include "core/platform/dialogs_port.h"
#include "win/platform/win_library.h"

namespace tarn {
class LanguageTable;
}  // namespace tarn

namespace tarn::win {

class FontSet;

class Win32Dialogs final : public DialogsPort {
 public:
  Win32Dialogs(HWND owner, const LanguageTable& language, const FontSet& fonts)
      : owner_(owner), language_(language), fonts_(fonts) {}
  void SetOwner(HWND owner) { owner_ = owner; }

  bool ShowInfoBox(std::u16string_view text, InfoBoxMode mode) override;
  std::optional<Bytes> RunComboKeyDialog() override;
  std::optional<MacroPick> RunMacroPicker(std::uint32_t preselect) override;
  std::optional<std::u16string> ChooseFile(const FileChooser& chooser) override;
  std::optional<std::u16string> ChooseSaveFile(const FileChooser& chooser) override;
  std::optional<std::u16string> ChooseFolder() override;

  // Installed by the windows that own these dialogs; without one the choice is cancelled.
  std::function<std::optional<ComboKeyData>()> comboKeyDialog;
  std::function<std::optional<MacroPick>(std::uint32_t)> macroPicker;

 private:
  std::optional<std::u16string> RunFileDialog(const FileChooser& chooser, bool save);

  HWND owner_;
  const LanguageTable& language_;
  const FontSet& fonts_;
  SystemLibrary fileDialogs_{L"comdlg32.dll"};
};

}  // namespace tarn::win
