// tarnctl profile: write a factory profile file, show one as JSON, or carry one in a profile document.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/app/profile_document.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/keyboard_layout_port.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_model.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"
#include "tools/tarnctl/quiet_ports.h"

namespace tarnctl {

namespace {

using nlohmann::ordered_json;

// Shared by every profile subcommand. Usage prints it after "usage: tarnctl ", which is why the
// continuation lines repeat "tarnctl" with matching indent.
constexpr const char* kUsage =
    "profile new OUT.cfg [--name NAME] [--language FILE.xml] | profile show FILE.cfg\n"
    "       tarnctl profile export PROFILE.cfg [--table CONFIGINFO.bin] [--profile K] [--macros DIR]\n"
    "       tarnctl profile import PROFILE.json OUT.cfg [--table CONFIGINFO.bin] [--profile K] [--macros DIR] "
    "[--language FILE.xml]";

// Texts are converted from UTF-16 to UTF-8; the other fields go out as they stand.
ordered_json ButtonJson(const tarn::ButtonAssignment& b) {
  return ordered_json{{"kind", b.kind},
                      {"macroChoice", b.macroChoice},
                      {"comboModifiers", b.comboModifiers},
                      {"comboCode", b.comboCode},
                      {"actionCode", b.actionCode},
                      {"actionTarget", tarn::ToUtf8(b.actionTarget)},
                      {"label", tarn::ToUtf8(b.label)}};
}

// Keys follow this list's order, which ordered_json keeps. The trailing byte is passed in beside
// the model because the show command gives it as a separate value of the profile file.
ordered_json ModelJson(const tarn::SettingsModel& m, std::uint8_t trailingByte) {
  ordered_json buttons = ordered_json::array();
  for (const auto& b : m.buttons) buttons.push_back(ButtonJson(b));
  return ordered_json{{"modelTag", m.modelTag},
                      {"buttons", buttons},
                      {"dpiLevels", m.dpiLevels},
                      {"reportRate", m.reportRate},
                      {"profileName", tarn::ToUtf8(m.profileName)},
                      {"ledCustomColor", m.ledCustomColor},
                      {"ledPresetColor", m.ledPresetColor},
                      {"ledUseCustom", m.ledUseCustom},
                      {"ledPresetIndex", m.ledPresetIndex},
                      {"ledMode", m.ledMode},
                      {"pointerPrecision", m.pointerPrecision},
                      {"pointerSpeed", m.pointerSpeed},
                      {"ledBrightness", m.ledBrightness},
                      {"ledSpeed", m.ledSpeed},
                      {"trailingByte", trailingByte}};
}

int New(const Args& args) {
  std::string out;
  std::u16string name;
  std::string languageFile;
  // The first argument not starting with "--" is the output path. A second such argument, an
  // unknown option, or --name or --language with no value after it is wrong usage.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--name" && i + 1 < args.size()) {
      name = tarn::FromUtf8(args[++i]);
    } else if (args[i] == "--language" && i + 1 < args.size()) {
      languageFile = args[++i];
    } else if (out.empty() && !args[i].starts_with("--")) {
      out = args[i];
    } else {
      return Usage(kUsage);
    }
  }
  if (out.empty()) return Usage(kUsage);

  // Without --language, LoadDefaults gets a default-constructed table.
  tarn::LanguageTable labels;
  if (!languageFile.empty()) {
    std::string error;
    auto loaded = ReadLanguageFile(languageFile, error);
    if (!loaded) return Fail(error);
    labels = std::move(*loaded);
  }
  tarn::SettingsModel model;
  tarn::LoadDefaults(model, labels);
  // FitTextField fits the name to the profile name field; with no --name the name is empty.
  model.profileName = tarn::FitTextField(name);
  // The file is the encoded model followed by a single 0 byte.
  tarn::Bytes image = tarn::EncodeSettingsModel(model);
  image.push_back(0);  // the trailing byte of a profile file
  std::string error;
  if (!WriteHostFile(out, image, error)) return Fail(error);
  return 0;
}

}  // namespace

// Two checks in turn: the size must be exactly kProfileFileSize, then the decoded model tag must
// equal kModelTag. A wrong tag is printed as eight upper-case hex digits, e.g. 0x0000ABCD. On
// success the file's last byte becomes the trailing byte.
std::optional<ProfileImage> ProfileImageOf(const tarn::Bytes& bytes, const std::string& path, std::string& error) {
  if (bytes.size() != tarn::kProfileFileSize) {
    error = path + ": not a profile file (" + std::to_string(bytes.size()) + " bytes, a profile file has " +
            std::to_string(tarn::kProfileFileSize) + ")";
    return std::nullopt;
  }
  tarn::SettingsModel model = tarn::DecodeSettingsModel(bytes);
  if (model.modelTag != tarn::kModelTag) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "0x%08X", model.modelTag);
    error = path + ": not a profile file (tag " + tag + ", expected 0x8080BABA)";
    return std::nullopt;
  }
  return ProfileImage{std::move(model), bytes.back()};
}

// Reads the file, then checks it with ProfileImageOf; `error` comes from whichever step failed.
std::optional<ProfileImage> ReadProfileImage(const std::string& path, std::string& error) {
  const auto bytes = ReadHostFile(path, error);
  if (!bytes) return std::nullopt;
  return ProfileImageOf(*bytes, path, error);
}

namespace {

int Show(const Args& args) {
  if (args.size() != 1) return Usage(kUsage);
  std::string error;
  const auto image = ReadProfileImage(args[0], error);
  if (!image) return Fail(error);
  std::cout << ModelJson(image->model, image->trailingByte).dump(2) << "\n";
  return 0;
}

// The options export and import share.
struct TransferOptions {
  // The positional file names in the order given.
  std::vector<std::string> files;
  std::string table, macros, language;
  std::size_t profile = 0;  // 1 to 5; 0: the table's current Profile
};

// Up to `fileCount` positional names and the value options, in any order. --profile takes only one
// digit from 1 to 5: "--profile 3" gives 3, while "--profile 6" or "--profile 10" makes the whole
// parse fail. The wrong number of files, an unknown option, a missing value, or --profile without
// --table also give nothing, which both callers report as wrong usage.
std::optional<TransferOptions> ParseTransferOptions(const Args& args, std::size_t fileCount) {
  TransferOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool value = i + 1 < args.size();
    if (args[i] == "--table" && value) o.table = args[++i];
    else if (args[i] == "--macros" && value) o.macros = args[++i];
    else if (args[i] == "--language" && value) o.language = args[++i];
    else if (args[i] == "--profile" && value && args[i + 1].size() == 1 && args[i + 1][0] >= '1' && args[i + 1][0] <= '5')
      o.profile = std::size_t(args[++i][0] - '0');
    else if (!args[i].starts_with("--") && o.files.size() < fileCount) o.files.push_back(args[i]);
    else return std::nullopt;
  }
  if (o.files.size() != fileCount || (o.profile && o.table.empty())) return std::nullopt;
  return o;
}

// The Profile table of --table into `settings`, with the Profile chosen by --profile (or the current one).
bool ReadTable(const TransferOptions& o, tarn::SettingsState& settings, std::string& error) {
  // Without --table the settings stay as constructed, and that counts as success.
  if (o.table.empty()) return true;
  const auto bytes = ReadHostFile(o.table, error);
  if (!bytes) return false;
  if (bytes->size() != tarn::kProfileTableSize) {
    error = o.table + ": a Profile table has " + std::to_string(tarn::kProfileTableSize) + " bytes, not " +
            std::to_string(bytes->size());
    return false;
  }
  settings.profiles = tarn::DecodeProfileTable(*bytes);
  settings.currentProfile = 0;
  // currentProfile starts at 0 and k runs downward from kProfileCount - 1 to 0, so when several
  // entries are marked current the lowest index wins; e.g. entries 1 and 3 marked gives 1. With
  // none marked, 0 stays.
  for (std::size_t k = tarn::kProfileCount; k-- > 0;)
    if (settings.profiles.entries[k].isCurrent) settings.currentProfile = k;
  // --profile overrides the marked entry, turning 1..5 into index 0..4.
  if (o.profile) settings.currentProfile = o.profile - 1;
  return true;
}

// Reads and checks the profile file, then the table and the macro folder, and prints the document
// on stdout as WriteProfileDocument returns it.
int Export(const Args& args) {
  const auto o = ParseTransferOptions(args, 1);
  if (!o) return Usage(kUsage);
  std::string error;
  const auto image = ReadProfileImage(o->files[0], error);
  if (!image) return Fail(error);
  tarn::SettingsState settings;
  if (!ReadTable(*o, settings, error)) return Fail(error);
  tarn::MemoryRegistry registry;
  if (!o->macros.empty() && !LoadMacroFolder(o->macros, registry, error)) return Fail(error);
  QuietDebugOutput debug;
  tarn::MacroStore macros(registry, debug);
  // WriteProfileDocument asks for macro records by id through this callback, which reads them from
  // the store over the folder's records.
  const auto document = tarn::WriteProfileDocument(image->model, settings.Current(), [&](std::uint32_t id) {
    return macros.ReadMacro(id);
  });
  if (const auto* refused = std::get_if<tarn::DocumentError>(&document)) {
    // The hint is added only when no table was given and the refusal's message mentions a macro.
    std::string hint;
    if (o->table.empty() && refused->message.find("macro") != std::string::npos)
      hint = " (which macro a button plays is in the Profile table: give --table and --macros)";
    return Fail(o->files[0] + ": " + refused->Text() + hint);
  }
  std::cout << std::get<std::string>(document);
  return 0;
}

// The steps run in this order: read the document text and the language, take the base settings,
// read the table, parse, check the needed options, import. Only after all of them pass does
// anything get written: macro records, then the table, then the profile file.
int Import(const Args& args) {
  const auto o = ParseTransferOptions(args, 2);
  if (!o) return Usage(kUsage);
  const std::string& documentPath = o->files[0];
  const std::string& outPath = o->files[1];
  std::string error;
  const auto text = ReadHostFile(documentPath, error);
  if (!text) return Fail(error);
  tarn::LanguageTable language;
  if (!o->language.empty()) {
    auto loaded = ReadLanguageFile(o->language, error);
    if (!loaded) return Fail(error);
    language = std::move(*loaded);
  }

  // The document lands on the file when there is one, so the fields it does not cover keep their bytes.
  tarn::SettingsState settings;
  std::error_code ec;
  // With an error_code, a filesystem error counts as no file, so the defaults are used. A file
  // that does exist must be a valid profile file, or the import fails.
  if (std::filesystem::exists(outPath, ec)) {
    const auto image = ReadProfileImage(outPath, error);
    if (!image) return Fail(error);
    settings.model = image->model;
    settings.trailingByte = image->trailingByte;
  } else {
    // Without a file the base is the factory settings, with the language's texts.
    tarn::LoadDefaults(settings.model, language);
  }
  if (!ReadTable(*o, settings, error)) return Fail(error);

  AsciiLayout layout;
  const std::string_view json(reinterpret_cast<const char*>(text->data()), text->size());
  const auto read = tarn::ReadProfileDocument(json, settings.model, language, layout);
  if (const auto* refused = std::get_if<tarn::DocumentError>(&read)) return Fail(documentPath + ": " + refused->Text());
  const auto& profile = std::get<tarn::TravellingProfile>(read);
  // Checked before any macro record is loaded: macros in the document need both the folder for
  // their records and the table for their assignment.
  const bool hasMacros = std::any_of(profile.macros.begin(), profile.macros.end(), [](const auto& m) { return m.has_value(); });
  if (hasMacros && (o->macros.empty() || o->table.empty()))
    return Fail(documentPath + ": the document holds macros: give --macros DIR for their records and --table for "
                "which button plays which");
  // A non-empty program binding needs --table; an empty one does not.
  if (profile.program && !profile.program->empty() && o->table.empty())
    return Fail(documentPath + ": the document binds a program: give --table, where the binding is kept");

  tarn::MemoryRegistry registry;
  if (!o->macros.empty() && !LoadMacroFolder(o->macros, registry, error)) return Fail(error);
  QuietDebugOutput debug;
  tarn::MacroStore macros(registry, debug);
  // The steady clock's tick count, cut to 32 bits, so the seed differs from run to run.
  const auto seed = std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
  if (const auto refused = tarn::ImportTravellingProfile(profile, settings, macros, seed))
    return Fail(documentPath + ": " + refused->Text());

  // The new macros' records, the Profile table, then the file.
  for (const std::uint32_t id : settings.Current().macroIds) {
    const std::string name = tarn::ToUtf8(tarn::MacroSubKeyName(id));
    const std::filesystem::path file = std::filesystem::path(o->macros) / name;
    if (id == 0 || std::filesystem::exists(file, ec)) continue;
    const auto record = registry.Get(std::u16string(tarn::kMacroKeyPath) + u"\\" + tarn::MacroSubKeyName(id), u"");
    // A record missing from the registry gives "cannot store" with the file name, because `error`
    // is still empty then; a failed write reports WriteHostFile's own message.
    if (!record || !WriteHostFile(file, record->data, error)) return Fail(error.empty() ? "cannot store " + name : error);
  }
  // The table is written back only when --table was given.
  if (!o->table.empty() && !WriteHostFile(o->table, tarn::EncodeProfileTable(settings.profiles), error)) return Fail(error);
  tarn::Bytes image = tarn::EncodeSettingsModel(settings.model);
  // The file keeps the trailing byte of the base file, or the SettingsState's own value when there
  // was no file.
  image.push_back(settings.trailingByte);
  if (!WriteHostFile(outPath, image, error)) return Fail(error);
  return 0;
}

}  // namespace

// The first word chooses the subcommand, which gets the remaining arguments; an empty or unknown
// word is wrong usage.
int ProfileCommand(const Args& args) {
  if (args.empty()) return Usage(kUsage);
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "new") return New(rest);
  if (args[0] == "show") return Show(rest);
  if (args[0] == "export") return Export(rest);
  if (args[0] == "import") return Import(rest);
  return Usage(kUsage);
}

}  // namespace tarnctl
