// tarnctl menu: the item array of a control's function menu, from a language file and a folder of
// macro records.

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/buttons/function_menu.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "core/util/bytes.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"
#include "tools/tarnctl/quiet_ports.h"

namespace tarnctl {

// Names that are not exactly eight lower-case hex digits, and entries that are not regular files,
// are skipped without a message; e.g. "0000002a" is taken, while "0000002A" and "0000002a.bin" are
// not. The first file that cannot be read ends the load with false, and the records put before it
// stay in the registry.
bool LoadMacroFolder(const std::string& folder, tarn::MemoryRegistry& registry, std::string& error) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    error = "cannot read the folder " + folder;
    return false;
  }
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    const bool isId = name.size() == 8 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!isId || !entry.is_regular_file()) continue;
    const auto bytes = ReadHostFile(entry.path(), error);
    if (!bytes) return false;
    // Each record is stored as a binary value with an empty value name, under the macro key path,
    // a backslash and the file name.
    registry.Put(std::u16string(tarn::kMacroKeyPath) + u"\\" + tarn::Widen(name), u"", tarn::kRegBinary, *bytes);
  }
  return true;
}

int MenuCommand(const Args& args) {
  constexpr const char* kUsage = "menu A|B|C [--language FILE.xml] [--macros DIR]";
  std::optional<tarn::MenuVariant> variant;
  std::string languageFile, macroFolder;
  // Options with values may come anywhere. The first A, B or C sets the variant; a second variant,
  // anything else, or an option with no value after it is wrong usage.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--language" && i + 1 < args.size()) languageFile = args[++i];
    else if (args[i] == "--macros" && i + 1 < args.size()) macroFolder = args[++i];
    else if (!variant && args[i] == "A") variant = tarn::MenuVariant::A;
    else if (!variant && args[i] == "B") variant = tarn::MenuVariant::B;
    else if (!variant && args[i] == "C") variant = tarn::MenuVariant::C;
    else return Usage(kUsage);
  }
  if (!variant) return Usage(kUsage);

  std::string error;
  tarn::LanguageTable language;
  // Without --language the menu is built over a default-constructed table.
  if (!languageFile.empty()) {
    auto loaded = ReadLanguageFile(languageFile, error);
    if (!loaded) return Fail(error);
    language = std::move(*loaded);
  }
  tarn::MemoryRegistry registry;
  // Without --macros the registry stays empty, so the store has no macro records.
  if (!macroFolder.empty() && !LoadMacroFolder(macroFolder, registry, error)) return Fail(error);
  QuietDebugOutput debug;
  tarn::MacroStore macros(registry, debug);

  // Each text as the item array that the menu library gets holds it: cut at its field's 39 units.
  const std::vector<tarn::MenuItem> built = tarn::BuildFunctionMenu(*variant, language, macros).items;
  // The texts are read back from the encoded array rather than taken from `built`, so the output
  // shows what the field really holds. Each item's text starts 8 bytes into its kMenuItemSize-byte
  // slot, e.g. item 2's text starts at 2 * kMenuItemSize + 8.
  const tarn::Bytes array = tarn::EncodeMenuItems(built);
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < built.size(); ++i) {
    const std::u16string text = tarn::ReadTextField(array, i * tarn::kMenuItemSize + 8, tarn::kMenuItemTextUnits);
    // Parent and id are taken from the built items as they stand.
    items.push_back({{"parent", built[i].parent}, {"id", built[i].id}, {"text", tarn::ToUtf8(text)}});
  }
  std::cout << items.dump(2) << "\n";
  return 0;
}

}  // namespace tarnctl
