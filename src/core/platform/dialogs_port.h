#pragma once
// The modal dialogs the pages open: the program's own message box, the combination-key dialog, the
// macro picker and the system's file and folder choosers. The windows implement it; tests script it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/bytes.h"

namespace tarn {

enum class InfoBoxMode { OkOnly = 0, OkCancel = 1 };

struct MacroPick {
  int row = 0;
  std::uint32_t macroId = 0;
};

// Settings of the system's file-open dialog (filter in the vertical-bar form).
struct FileChooser {
  std::u16string filter;
  std::u16string initialName;
  std::u16string defaultExtension;
  std::u16string initialFolder;
  // With no initialFolder: start in the user's Documents folder, not wherever Windows would (the program's
  // own folder under Program Files, where a user's file does not belong).
  bool startInDocuments = false;
  bool operator==(const FileChooser&) const = default;
};

class DialogsPort {
 public:
  virtual ~DialogsPort() = default;
  // The skinned message box; true for OK.
  virtual bool ShowInfoBox(std::u16string_view text, InfoBoxMode mode) = 0;
  // The combination-key dialog; on OK its parameter block (the bytes the button takes from its modifier
  // field on).
  virtual std::optional<Bytes> RunComboKeyDialog() = 0;
  // The macro picker with `preselect` (row + 1, 0 for none); the chosen row on OK with a row selected.
  virtual std::optional<MacroPick> RunMacroPicker(std::uint32_t preselect) = 0;
  // The file chooser; the full path on OK.
  virtual std::optional<std::u16string> ChooseFile(const FileChooser& chooser) = 0;
  // The system's save-as dialog (asks before replacing a file); the full path on OK.
  virtual std::optional<std::u16string> ChooseSaveFile(const FileChooser& chooser) = 0;
  // The folder browser; the folder's path when one was chosen.
  virtual std::optional<std::u16string> ChooseFolder() = 0;
};

}  // namespace tarn
