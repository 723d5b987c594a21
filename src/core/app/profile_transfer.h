#pragma once
// The tray menu's "Export profile..." and "Import profile...": the current Profile with its macros out to
// a document the user chooses, and a document into the current Profile. An import changes only what is
// being edited; like any other change it reaches the mouse and the Profile file with Apply.

#include <cstdint>
#include <string>

namespace tarn {

class ClockPort;
class DialogsPort;
class FilePort;
class KeyboardLayoutPort;
class LanguageTable;
class MacroStore;
struct SettingsState;

// Texts of the tray items and messages, with the English ones for a language file that lacks them.
std::u16string TransferText(const LanguageTable& language, const char* key);

// The largest document read: far above any real one, small enough never to strain memory.
inline constexpr std::size_t kMaxProfileDocumentSize = 1 << 20;

class ProfileTransfer {
 public:
  ProfileTransfer(SettingsState& settings, MacroStore& macros, FilePort& files, DialogsPort& dialogs,
                  const LanguageTable& language, KeyboardLayoutPort& layout, ClockPort& clock)
      : settings_(settings), macros_(macros), files_(files), dialogs_(dialogs), language_(language),
        layout_(layout), clock_(clock) {}

  // Asks for a file and writes the current Profile into it, named as the window's name edit shows it.
  // True when written; a failure is told in a message box.
  bool ExportProfile(const std::u16string& nameEdit);
  // Asks for a document and reads it into the current Profile. True when the settings changed (the
  // window then shows them); a refused document is told in a message box and changes nothing.
  bool ImportProfile();

 private:
  void Tell(const char* key, const std::string& detail);

  SettingsState& settings_;
  MacroStore& macros_;
  FilePort& files_;
  DialogsPort& dialogs_;
  const LanguageTable& language_;
  KeyboardLayoutPort& layout_;
  ClockPort& clock_;
  // Where the user last took or put a document: the next chooser opens there (Documents until then).
  std::u16string lastFolder_;
};

}  // namespace tarn
