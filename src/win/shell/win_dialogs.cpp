/*
 * Shows the dialogs the core asks for. Info boxes go to ShowInfoBox, and the combination-key and
 * macro choices go through the installed hooks. File choices fill an OPENFILENAMEW from the
 * chooser and call GetOpenFileNameW or GetSaveFileNameW, resolved from comdlg32 at run time.
 * Folder choices try the COM folder picker first and fall back to the shell's tree browser. Every
 * chooser returns nothing on cancel or failure.
 */
#include "win/shell/win_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <knownfolders.h>

#include <vector>

#include "win/platform/win_text.h"
#include "win/shell/message_box.h"

namespace tarn::win {

namespace {

// "desc|pattern||" to the double-NUL-terminated list the file dialog takes.
std::vector<wchar_t> FilterList(std::u16string_view filter) {
  std::vector<wchar_t> list;
  // Each '|' becomes a NUL and two more NULs follow: "Text|*.txt||" becomes "Text\0*.txt\0\0\0\0",
  // and the extra terminators do no harm.
  for (char16_t c : filter) list.push_back(c == u'|' ? L'\0' : wchar_t(c));
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

std::wstring DocumentsFolder() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path)) && path) folder = path;
  // CoTaskMemFree runs whether or not the call succeeded; it ignores a null pointer.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

bool Win32Dialogs::ShowInfoBox(std::u16string_view text, InfoBoxMode mode) {
  return win::ShowInfoBox(owner_, language_, fonts_, text, mode);
}

std::optional<Bytes> Win32Dialogs::RunComboKeyDialog() {
  // A missing hook gives nothing, the same as a cancelled choice.
  const auto block = comboKeyDialog ? comboKeyDialog() : std::nullopt;
  if (!block) return std::nullopt;
  return Bytes(block->begin(), block->end());
}

std::optional<MacroPick> Win32Dialogs::RunMacroPicker(std::uint32_t preselect) {
  return macroPicker ? macroPicker(preselect) : std::nullopt;
}

std::optional<std::u16string> Win32Dialogs::ChooseFile(const FileChooser& chooser) {
  return RunFileDialog(chooser, false);
}

std::optional<std::u16string> Win32Dialogs::ChooseSaveFile(const FileChooser& chooser) {
  return RunFileDialog(chooser, true);
}

std::optional<std::u16string> Win32Dialogs::RunFileDialog(const FileChooser& chooser, bool save) {
  std::vector<wchar_t> file(MAX_PATH, L'\0');
  const std::wstring initial = ToWide(chooser.initialName);
  // At most MAX_PATH - 1 characters are copied, so the buffer always keeps a terminating NUL.
  initial.copy(file.data(), std::min<std::size_t>(initial.size(), MAX_PATH - 1));
  const std::vector<wchar_t> filter = FilterList(chooser.filter);
  std::wstring extension = ToWide(chooser.defaultExtension);
  // The dialog takes the extension without its dot: ".cfg" becomes "cfg".
  if (!extension.empty() && extension[0] == L'.') extension.erase(0, 1);
  std::wstring folder = ToWide(chooser.initialFolder);
  // An explicit folder wins over startInDocuments. An empty result passes nullptr below, and the
  // dialog then picks its own start folder.
  if (folder.empty() && chooser.startInDocuments) folder = DocumentsFolder();

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.data();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
  if (save) dialog.Flags |= OFN_PATHMUSTEXIST;
  // A function not found in the library gives null, which is treated as a cancel.
  auto* run = save ? fileDialogs_.Function<decltype(GetSaveFileNameW)>("GetSaveFileNameW")
                   : fileDialogs_.Function<decltype(GetOpenFileNameW)>("GetOpenFileNameW");
  if (!run || !run(&dialog)) return std::nullopt;
  // wcsnlen is bounded by the buffer, so the copy stops at the first NUL or at its end.
  return std::u16string(file.data(), file.data() + wcsnlen(file.data(), file.size()));
}

std::optional<std::u16string> Win32Dialogs::ChooseFolder() {
  // The folder picker of today's Windows, owned by the main window (it stays over it and blocks it, as a
  // chooser should); the old tree browser only where that is missing.
  IFileOpenDialog* dialog = nullptr;
  // If the picker cannot be created, for example because COM is not initialised on this thread,
  // the shell browser below is used.
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
    std::optional<std::u16string> chosen;
    FILEOPENDIALOGOPTIONS options = 0;
    // The picker options are added only when the current ones could be read.
    if (SUCCEEDED(dialog->GetOptions(&options)))
      dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    IShellItem* item = nullptr;
    // Show fails when the user cancels, and `chosen` then stays empty.
    if (SUCCEEDED(dialog->Show(owner_)) && SUCCEEDED(dialog->GetResult(&item))) {
      PWSTR path = nullptr;
      // A virtual folder (no file-system path) stores nothing.
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path && path[0] != L'\0')
        chosen = FromWide(path);
      CoTaskMemFree(path);
      item->Release();
    }
    dialog->Release();
    return chosen;
  }
  BROWSEINFOW browse{};
  browse.hwndOwner = owner_;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // A null result means the user cancelled.
  LPITEMIDLIST item = SHBrowseForFolderW(&browse);
  if (!item) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  // The result is read before the item list is freed, and only the copy in `path` is used
  // afterwards.
  const bool hasPath = SHGetPathFromIDListW(item, path);
  CoTaskMemFree(item);
  // A virtual folder (no file-system path) stores nothing.
  if (!hasPath || path[0] == L'\0') return std::nullopt;
  return std::u16string(path, path + wcslen(path));
}

}  // namespace tarn::win
