/*
 * Runs the tray's export and import of the current Profile. Each asks for a file through the
 * dialogs port and remembers its folder for the next chooser. A failure is reported in an info box
 * holding a localized heading and a detail line. Export builds the document before asking, so a
 * refused Profile never opens the chooser. Import reads the file in chunks up to
 * kMaxProfileDocumentSize, parses it, then applies it with ImportTravellingProfile.
 */
#include "core/app/profile_transfer.h"

#include <optional>
#include <variant>

#include "core/app/profile_document.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/clock_port.h"
#include "core/platform/dialogs_port.h"
#include "core/platform/file_port.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"

namespace tarn {

namespace {

constexpr std::pair<const char*, std::u16string_view> kEnglish[] = {
    {"str_export_profile", u"Export profile\u2026"},
    {"str_import_profile", u"Import profile\u2026"},
    {"str_export_failed", u"The profile could not be exported."},
    {"str_import_failed", u"The profile could not be imported."},
};

FileChooser DocumentChooser(std::u16string initialName, std::u16string folder) {
  return {u"Profile (*.json)|*.json|All files (*.*)|*.*|", std::move(initialName), u"json", std::move(folder), true};
}

std::u16string FolderOf(const std::u16string& path) {
  // Either separator counts, so "C:\\a\\b.json" gives "C:\\a", and a bare name gives an empty
  // folder.
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// A file name from a Profile name: characters Windows refuses in names become '_'.
std::u16string FileNameOf(std::u16string name) {
  for (char16_t& c : name)
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
  // For example, "A/B" gives "A_B.json", and an empty name gives "profile.json".
  return (name.empty() ? u"profile" : name) + u".json";
}

}  // namespace

// A key listed in kEnglish falls back to its English text when the language lacks it. Any other
// key goes to Text as it is.
std::u16string TransferText(const LanguageTable& language, const char* key) {
  for (const auto& [k, english] : kEnglish)
    if (std::string_view(k) == key) return std::u16string(language.TextOr(key, english));
  return language.Text(key);
}

void ProfileTransfer::Tell(const char* key, const std::string& detail) {
  dialogs_.ShowInfoBox(TransferText(language_, key) + u"\n" + FromUtf8(detail), InfoBoxMode::OkOnly);
}

bool ProfileTransfer::ExportProfile(const std::u16string& nameEdit) {
  // Works on a copy, so the name from the edit goes into the document without changing the
  // settings being edited.
  SettingsModel model = settings_.model;
  model.profileName = FitTextField(nameEdit);
  const auto document = WriteProfileDocument(model, settings_.Current(), [&](std::uint32_t id) { return macros_.ReadMacro(id); });
  if (const auto* refused = std::get_if<DocumentError>(&document)) {
    Tell("str_export_failed", refused->Text());
    return false;
  }
  const std::optional<std::u16string> path =
      dialogs_.ChooseSaveFile(DocumentChooser(FileNameOf(model.profileName), lastFolder_));
  if (!path) return false;
  // The folder is kept even if the write below fails.
  lastFolder_ = FolderOf(*path);
  const std::string& text = std::get<std::string>(document);
  FileError error = FileError::None;
  auto file = files_.CreateTruncated(*path, error);
  // Write and Flush run only when the file was created, and each one stops the chain on failure.
  // The error out-value is not shown to the user.
  const bool written = file && file->Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) && file->Flush();
  if (!written) Tell("str_export_failed", ToUtf8(*path) + ": cannot be written");
  return written;
}

bool ProfileTransfer::ImportProfile() {
  const std::optional<std::u16string> path = dialogs_.ChooseFile(DocumentChooser(u"", lastFolder_));
  if (!path) return false;
  lastFolder_ = FolderOf(*path);
  FileError error = FileError::None;
  auto file = files_.OpenForReading(*path, error);
  if (!file) {
    Tell("str_import_failed", ToUtf8(*path) + ": cannot be read");
    return false;
  }
  std::string text;
  std::uint8_t buffer[4096];
  // Read sets read to the number of bytes it got, and 0 means the end. The size check comes after
  // each append, so at most one chunk beyond the limit is held before refusing.
  for (std::size_t read = 0;;) {
    if (!file->Read(buffer, read)) {
      Tell("str_import_failed", ToUtf8(*path) + ": cannot be read");
      return false;
    }
    if (read == 0) break;
    text.append(reinterpret_cast<const char*>(buffer), read);
    if (text.size() > kMaxProfileDocumentSize) {
      Tell("str_import_failed", ToUtf8(*path) + ": not a profile document (too large)");
      return false;
    }
  }
  const auto read = ReadProfileDocument(text, settings_.model, language_, layout_);
  if (const auto* refused = std::get_if<DocumentError>(&read)) {
    Tell("str_import_failed", refused->Text());
    return false;
  }
  // The tick count seeds the search for new macro ids.
  if (const auto refused = ImportTravellingProfile(std::get<TravellingProfile>(read), settings_, macros_, clock_.TickCount())) {
    Tell("str_import_failed", refused->Text());
    return false;
  }
  return true;
}

}  // namespace tarn
