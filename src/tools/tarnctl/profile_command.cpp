// tarnctl profile: write a factory profile file, or show one as JSON.

#include <iostream>
#include <nlohmann/json.hpp>

#include "core/i18n/language_table.h"
#include "core/settings/settings_model.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"

namespace tarnctl {

namespace {

using nlohmann::ordered_json;

constexpr const char* kUsage =
    "profile new OUT.cfg [--name NAME] [--language FILE.xml] | profile show FILE.cfg";

ordered_json ButtonJson(const tarn::ButtonAssignment& b) {
  return ordered_json{{"kind", b.kind},
                      {"macroChoice", b.macroChoice},
                      {"comboModifiers", b.comboModifiers},
                      {"comboCode", b.comboCode},
                      {"actionCode", b.actionCode},
                      {"actionTarget", tarn::ToUtf8(b.actionTarget)},
                      {"label", tarn::ToUtf8(b.label)}};
}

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

  tarn::LanguageTable labels;
  if (!languageFile.empty()) {
    std::string error;
    auto loaded = ReadLanguageFile(languageFile, error);
    if (!loaded) return Fail(error);
    labels = std::move(*loaded);
  }
  tarn::SettingsModel model;
  tarn::LoadDefaults(model, labels);
  model.profileName = tarn::FitTextField(name);
  tarn::Bytes image = tarn::EncodeSettingsModel(model);
  image.push_back(0);  // the trailing byte of a profile file
  std::string error;
  if (!WriteHostFile(out, image, error)) return Fail(error);
  return 0;
}

int Show(const Args& args) {
  if (args.size() != 1) return Usage(kUsage);
  std::string error;
  const auto bytes = ReadHostFile(args[0], error);
  if (!bytes) return Fail(error);
  if (bytes->size() != tarn::kProfileFileSize)
    return Fail(args[0] + ": not a profile file (" + std::to_string(bytes->size()) + " bytes, a profile file has " +
                std::to_string(tarn::kProfileFileSize) + ")");
  const tarn::SettingsModel model = tarn::DecodeSettingsModel(*bytes);
  if (model.modelTag != tarn::kModelTag) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "0x%08X", model.modelTag);
    return Fail(args[0] + ": not a profile file (tag " + tag + ", expected 0x8080BABA)");
  }
  std::cout << ModelJson(model, bytes->back()).dump(2) << "\n";
  return 0;
}

}  // namespace

int ProfileCommand(const Args& args) {
  if (args.empty()) return Usage(kUsage);
  const Args rest(args.begin() + 1, args.end());
  if (args[0] == "new") return New(rest);
  if (args[0] == "show") return Show(rest);
  return Usage(kUsage);
}

}  // namespace tarnctl
