/*
 * Turns the settings being edited and the current Profile entry into an indented JSON document.
 * WriteProfileDocument builds the buttons in index order through ButtonJson. For a macro button,
 * ButtonJson reads the record through the caller's readMacro callback and converts it with
 * MacroJson. The report rate, lighting and pointer settings follow. A kind, code or event with no
 * entry in the name tables goes to Refuse, and the catch of Refused returns that error in place of
 * text.
 */
#include "core/app/profile_document.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/app/profile_document_names.h"
#include "core/macros/macro_store.h"
#include "core/settings/function_kind.h"
#include "core/util/text.h"

namespace tarn {

using profile_document::ActionName;
using profile_document::FunctionName;
using profile_document::Hex;
using profile_document::KeyText;
using profile_document::kActionNames;
using profile_document::kControlNames;
using profile_document::kFunctionNames;
using profile_document::kMaxLedMode;
using profile_document::kModifierNames;
using profile_document::kReportRates;
using profile_document::Refuse;
using profile_document::Refused;

namespace {

using nlohmann::ordered_json;

// The value keeps red in the low byte, green in the next and blue in the third, and is written as
// #RRGGBB. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, so "#0080FF". Eight
// chars hold the '#', six hex digits and the terminator.
std::string ColorText(std::uint32_t colorref) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
  return text;
}

// Events stay in stored order. A press or release keeps only the low byte of the value as the key,
// and an unknown kind is refused under the path field.events[i].
ordered_json MacroJson(const MacroRecord& record, const std::string& field) {
  ordered_json events = ordered_json::array();
  for (std::size_t i = 0; i < record.events.size(); ++i) {
    const MacroEvent& e = record.events[i];
    if (e.Is(MacroEventKind::Delay)) events.push_back({{"delay", e.value}});
    else if (e.Is(MacroEventKind::KeyPress)) events.push_back({{"press", KeyText(e.value & 0xFF)}});
    else if (e.Is(MacroEventKind::KeyRelease)) events.push_back({{"release", KeyText(e.value & 0xFF)}});
    else Refuse(field + ".events[" + std::to_string(i) + "]", "event kind " + Hex(e.kind, 2) + " is unknown");
  }
  // A single key press is marked rather than counted; it plays once.
  const std::uint32_t loops = record.loopCount == kSingleKeyPressLoop ? 1 : record.loopCount;
  return ordered_json{{"name", ToUtf8(record.name)}, {"loops", loops}, {"events", events}};
}

// The field path names the button in every refusal. The control name is looked up by index, so
// index must stay below kButtonCount. The extra member (combination, macro or action) is added
// only for those three kinds.
ordered_json ButtonJson(const ButtonAssignment& b, std::size_t index, std::uint32_t macroId,
                        const std::function<std::optional<MacroRecord>(std::uint32_t)>& readMacro) {
  const std::string field = "buttons[" + std::to_string(index) + "]";
  const auto name = std::find_if(std::begin(kFunctionNames), std::end(kFunctionNames),
                                 [&](const FunctionName& f) { return f.kind == b.kind; });
  if (name == std::end(kFunctionNames)) Refuse(field + ".function", "kind " + std::to_string(b.kind) + " is no function");
  ordered_json out{{"control", kControlNames[index]}, {"function", name->name}, {"label", ToUtf8(b.label)}};
  if (b.kind == kKindCombination) {
    ordered_json modifiers = ordered_json::array();
    for (const auto& m : kModifierNames)
      if (b.comboModifiers & m.bit) modifiers.push_back(m.name);
    // Bits 8 to 15 of comboModifiers hold the key, while every modifier bit is tested against the
    // whole value. For example, 0x1E05 gives key 0x1E, and a key of 0 is written as null.
    const std::uint32_t key = (b.comboModifiers >> 8) & 0xFF;
    out["combination"] = {{"modifiers", modifiers},
                          {"key", key ? ordered_json(KeyText(key)) : ordered_json(nullptr)},
                          {"code", Hex(b.comboCode, 8)}};
  } else if (b.kind == kKindMacro) {
    // A macro id of 0 means no macro, so readMacro is not called and the button is refused like
    // one whose macro cannot be read.
    const auto record = macroId ? readMacro(macroId) : std::nullopt;
    if (!record) Refuse(field + ".macro", "the macro " + Hex(macroId, 6) + " the button plays cannot be read");
    out["macro"] = MacroJson(*record, field + ".macro");
  } else if (b.kind == kKindSoftwareAction) {
    // The action type is bits 20 to 23 and the low byte must be 6. For example, 0x00300006 gives
    // type 0x30 and passes only if kActionNames names 0x30.
    const std::uint32_t type = (b.actionCode >> 16) & 0xF0;
    const auto action = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                     [&](const ActionName& a) { return a.type == type; });
    if (action == std::end(kActionNames) || (b.actionCode & 0xFF) != 6)
      Refuse(field + ".action", "action code " + Hex(b.actionCode, 8) + " is unknown");
    out["action"] = {{"type", action->name}, {"target", ToUtf8(b.actionTarget)}};
  }
  return out;
}

}  // namespace

std::variant<std::string, DocumentError> WriteProfileDocument(
    const SettingsModel& model, const ProfileEntry& entry,
    const std::function<std::optional<MacroRecord>(std::uint32_t)>& readMacro) {
  try {
    ordered_json buttons = ordered_json::array();
    for (std::size_t i = 0; i < kButtonCount; ++i)
      buttons.push_back(ButtonJson(model.buttons[i], i, entry.macroIds[i], readMacro));
    // kReportRates pairs a stored code with the value written, and a code without a pair is
    // refused.
    const auto rate = std::find_if(std::begin(kReportRates), std::end(kReportRates),
                                   [&](const auto& r) { return r.first == model.reportRate; });
    if (rate == std::end(kReportRates)) Refuse("reportRate", "code " + std::to_string(model.reportRate) + " is unknown");
    // A mode the lighting page does not offer means lighting off.
    const std::uint32_t mode = model.ledMode <= kMaxLedMode ? model.ledMode : 0;
    const ordered_json document{
        {"format", kProfileDocumentFormat},
        {"version", kProfileDocumentVersion},
        {"name", ToUtf8(model.profileName)},
        {"program", ToUtf8(entry.programPath)},
        {"buttons", buttons},
        {"sensitivity", {{"levels", model.dpiLevels}}},
        {"reportRate", rate->second},
        {"lighting",
         {{"mode", mode},
          {"useCustomColor", model.ledUseCustom != 0},
          {"customColor", ColorText(model.ledCustomColor)},
          {"presetIndex", model.ledPresetIndex},
          {"presetColor", ColorText(model.ledPresetColor)},
          {"brightness", model.ledBrightness},
          {"speed", model.ledSpeed}}},
        {"pointer", {{"speed", model.pointerSpeed}, {"enhancedPrecision", model.pointerPrecision != 0}}},
    };
    // The text is indented by two spaces with non-ASCII left unescaped. Invalid UTF-8 from a
    // converted name is replaced rather than thrown, and a final newline is added.
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
  } catch (const Refused& refused) {
    return refused.error;
  }
}

}  // namespace tarn
