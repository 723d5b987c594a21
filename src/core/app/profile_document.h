#pragma once
// A Profile as a readable JSON document that travels between computers: its name, program binding, the
// seven functions (with the macros they use written out in full), sensitivity, report rate, lighting and
// pointer settings. Reading checks every field and names the first one that is wrong; nothing is changed
// until a whole document has been read.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/macros/macro_record.h"
#include "core/settings/settings_model.h"

namespace tarn {

class KeyboardLayoutPort;
class LanguageTable;
class MacroStore;
struct SettingsState;

inline constexpr std::string_view kProfileDocumentFormat = "Kelvo Tarn profile";
inline constexpr int kProfileDocumentVersion = 1;

// What is wrong, and where: `field` is a path such as "buttons[2].combination.key".
struct DocumentError {
  std::string field;
  std::string message;
  std::string Text() const { return field.empty() ? message : field + ": " + message; }
};

// The settings a document carries. Fields the document leaves out stay as they were in `model`.
struct TravellingProfile {
  SettingsModel model;
  std::optional<std::u16string> program;  // the program binding; empty text: none
  bool hasButtons = false;                 // the document gives the seven functions
  // The macro of each button that holds one (its id is given when it is stored).
  std::array<std::optional<MacroRecord>, kButtonCount> macros;
};

// The document of a Profile's settings and its Profile entry. `readMacro` gives the record of a macro id;
// a macro that a button uses and that cannot be read, or that holds an event no key name stands for, is
// an error.
std::variant<std::string, DocumentError> WriteProfileDocument(
    const SettingsModel& model, const ProfileEntry& entry,
    const std::function<std::optional<MacroRecord>(std::uint32_t)>& readMacro);

// Reads a document over `base` (the settings it lands on). Labels the document leaves out are made as the
// program makes them: the function's language text, the combination's text, the macro's name, the target.
std::variant<TravellingProfile, DocumentError> ReadProfileDocument(std::string_view text, const SettingsModel& base,
                                                                   const LanguageTable& language,
                                                                   KeyboardLayoutPort& layout);

// A macro id in 1..0xFFFFFF starting from `seed` (a tick count) that `taken` refuses; nothing when every id
// is taken.
std::optional<std::uint32_t> FreshMacroId(std::uint32_t seed, const std::function<bool(std::uint32_t)>& taken);

// Puts a read document into the current Profile: its macros are stored under fresh ids (equal macros once;
// a stored macro is never overwritten), then the model and the entry's binding and macro ids take the
// document's values. A program that another Profile is bound to, or a macro that cannot be stored, is an
// error, and the settings stay as they were (macros stored on the way are removed again).
std::optional<DocumentError> ImportTravellingProfile(const TravellingProfile& profile, SettingsState& settings,
                                                     MacroStore& macros, std::uint32_t idSeed);

}  // namespace tarn
