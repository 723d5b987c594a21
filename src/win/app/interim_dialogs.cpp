// Interim stand-ins for the message box, progress dialog and choosers until their windows land; removed
// then.
#include "app/info_dlg.h"
#include "app/progress_dlg.h"
#include "app/settings_writer.h"
#include "app/win_dialogs.h"
#include "i18n/language_table.h"
#include "platform/win_text.h"

namespace tarn::win {

// Shows the text through MessageBoxW, captioned with kInfoDlgTitle. OkCancel maps to MB_OKCANCEL
// and any other mode to MB_OK.
bool ShowInfoBox(HWND owner, const LanguageTable&, std::u16string_view message, InfoBoxMode mode, bool& flag) {
  flag = true;
  const int answer = MessageBoxW(owner, ToWide(message).c_str(), kInfoDlgTitle,
                                 mode == InfoBoxMode::OkCancel ? MB_OKCANCEL : MB_OK);
  flag = false;
  return answer == IDOK;
}

// The progress calls do nothing, so nothing is drawn while a write runs.
void WindowProgress::Open() {}
void WindowProgress::SetProgress(int) {}
void WindowProgress::Close() {}

// Sends the session's info boxes to the owner window and marks flags_.infoBoxOpen while each runs.
bool Win32Dialogs::ShowInfoBox(std::u16string_view text, InfoBoxMode mode) {
  return win::ShowInfoBox(owner_, language_, text, mode, flags_.infoBoxOpen);
}
// Every chooser returns nullopt at once, without showing anything.
std::optional<ComboKeyData> Win32Dialogs::RunComboKeyDialog() { return std::nullopt; }
std::optional<MacroPick> Win32Dialogs::RunMacroPicker(std::uint32_t) { return std::nullopt; }
std::optional<std::u16string> Win32Dialogs::ChooseFile(const FileChooser&) { return std::nullopt; }
std::optional<std::u16string> Win32Dialogs::ChooseFolder() { return std::nullopt; }

}  // namespace tarn::win
