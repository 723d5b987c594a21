// Any bytes as a profile document: reading never crashes and never reads past them; a document that is
// read lands in the settings, and what is then exported reads back to the very same settings.

#include <string_view>
#include <variant>

#include "core/app/profile_document.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/debug_output_port.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "fuzz_check.h"
#include "shared/us_keyboard_layout.h"
#include "targets.h"

namespace tarn::fuzz {

namespace {

// Discards every debug line, so the macro store's output neither prints nor slows the run.
class SilentDebugOutput final : public DebugOutputPort {
 public:
  void Write(std::u16string_view) override {}
};

}  // namespace

int ProfileDocument(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LanguageTable language;
  UsKeyboardLayout layout;
  SettingsState settings;
  // The model starts from defaults, with each profile entry tagged and the current profile marked,
  // before the document is read over it.
  LoadDefaults(settings.model, language);
  for (auto& entry : settings.profiles.entries) entry.entryTag = kEntryTag;
  settings.Current().isCurrent = 1;

  const auto read = ReadProfileDocument(text, settings.model, language, layout);
  // A document that fails to read ends the run; for it, only crashes or overreads count.
  if (std::holds_alternative<DocumentError>(read)) return 0;
  MemoryRegistry registry;
  SilentDebugOutput debug;
  MacroStore macros(registry, debug);
  // The import must return a false value for any document that was read.
  TARN_CHECK(!ImportTravellingProfile(std::get<TravellingProfile>(read), settings, macros, 1));

  // Lets the export fetch the macros that the import just stored in the in-memory registry.
  const auto readMacro = [&](std::uint32_t id) { return macros.ReadMacro(id); };
  const auto exported = WriteProfileDocument(settings.model, settings.Current(), readMacro);
  TARN_CHECK(std::holds_alternative<std::string>(exported));
  // When a replay suite sets onFailure, a failed check returns instead of aborting, so this guard
  // keeps std::get from throwing.
  if (!std::holds_alternative<std::string>(exported)) return 0;
  const auto again = ReadProfileDocument(std::get<std::string>(exported), settings.model, language, layout);
  TARN_CHECK(std::holds_alternative<TravellingProfile>(again));
  if (std::holds_alternative<TravellingProfile>(again)) {
    // Comparing the encoded bytes checks every stored field at once.
    TARN_CHECK(EncodeSettingsModel(std::get<TravellingProfile>(again).model) == EncodeSettingsModel(settings.model));
  }
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::ProfileDocument)
