/*
 * Turns profile document text into a TravellingProfile laid over a copy of the base settings.
 * Every check goes through Node, which carries the path of the value it wraps, so a failed check
 * can throw Refused naming the exact field. ReadDocument checks format and version first, then
 * reads each top-level section the document has. Buttons are read in table order, and each one
 * branches by function kind to ReadCombination, ReadMacro or the action fields. Everything is
 * built in a local value, and ReadProfileDocument turns any throw into a DocumentError, so the
 * caller gets either a whole profile or the first fault.
 */
#include "core/app/profile_document.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/app/profile_document_names.h"
#include "core/buttons/combo_key.h"
#include "core/device/macro_encoding.h"
#include "core/keys/key_names.h"
#include "core/macros/macro_store.h"
#include "core/settings/function_kind.h"
#include "core/util/text.h"

namespace tarn {

using profile_document::ActionName;
using profile_document::FunctionName;
using profile_document::Hex;
using profile_document::IsModifierKey;
using profile_document::kActionNames;
using profile_document::kControlNames;
using profile_document::kDpiSteps;
using profile_document::KeyOfText;
using profile_document::kFunctionNames;
using profile_document::kMaxLedMode;
using profile_document::kModifierNames;
using profile_document::kReportRates;
using profile_document::ModifierName;
using profile_document::Refuse;
using profile_document::Refused;
using profile_document::SameName;

namespace {

using nlohmann::ordered_json;

constexpr std::uint32_t kMaxLedPreset = 25;
constexpr std::uint32_t kMaxBrightness = 10;
constexpr std::uint32_t kMaxLedSpeed = 5;
constexpr std::uint32_t kMaxPointerSpeed = 20;
// Leaves one unit of the name field unused, as Text's default does with kTextFieldUnits.
constexpr std::size_t kMaxMacroNameLength = kMacroNameUnits - 1;

// A JSON object with the path that leads to it, for messages.
class Node {
 public:
  Node(const ordered_json& value, std::string path) : value_(value), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const ordered_json& value() const { return value_; }
  // The root gives bare names such as "version"; nested nodes give "lighting.mode" or
  // "buttons[2].combination.key".
  std::string Field(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

  bool Has(std::string_view key) const { return value_.contains(key); }
  // Only "an object" and "a list" are type-checked; any other `what`, such as the empty text that
  // Number, String and Flag pass, refuses only a missing key.
  Node Child(std::string_view key, const char* what) const {
    const auto it = value_.find(key);
    if (it == value_.end()) Refuse(Field(key), "missing");
    if ((std::string_view(what) == "an object" && !it->is_object()) || (std::string_view(what) == "a list" && !it->is_array()))
      Refuse(Field(key), std::string("must be ") + what);
    return Node(*it, Field(key));
  }
  std::uint32_t Number(std::string_view key, std::uint32_t low, std::uint32_t high) const {
    const ordered_json& v = Child(key, "").value();
    if (!v.is_number_integer()) Refuse(Field(key), "must be a whole number");
    // Comparing in 64 bits refuses values over 32 bits before get<uint32_t>; negative integers
    // fail is_number_unsigned, and 1.5 fails as not whole. Number("speed", 1, 20) on 25 gives "out
    // of range (1 to 20)".
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() < low || v.get<std::uint64_t>() > high)
      Refuse(Field(key), "out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return v.get<std::uint32_t>();
  }
  std::string String(std::string_view key) const {
    const ordered_json& v = Child(key, "").value();
    if (!v.is_string()) Refuse(Field(key), "must be a text");
    return v.get<std::string>();
  }
  bool Flag(std::string_view key) const {
    const ordered_json& v = Child(key, "").value();
    if (!v.is_boolean()) Refuse(Field(key), "must be true or false");
    return v.get<bool>();
  }
  // A text for a 260-unit field: refused rather than cut.
  std::u16string Text(std::string_view key, std::size_t maxUnits = kTextFieldUnits - 1) const {
    std::u16string text = FromUtf8(String(key));
    if (text.size() > maxUnits) Refuse(Field(key), "longer than " + std::to_string(maxUnits) + " characters");
    return text;
  }
  std::uint32_t Color(std::string_view key) const {
    const std::string text = String(key);
    const bool shaped = text.size() == 7 && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(std::uint8_t(c)); });
    if (!shaped) Refuse(Field(key), "must be a colour #RRGGBB");
    // The shape check runs first, so stoul never sees text it cannot parse.
    const std::uint32_t rgb = std::uint32_t(std::stoul(text.substr(1), nullptr, 16));
    // Swaps red and blue: "#112233" gives 0x112233, which is stored as 0x332211, with red in the
    // low byte.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  }
  // The entries of a list, each with its path.
  std::vector<Node> Items() const {
    std::vector<Node> items;
    for (std::size_t i = 0; i < value_.size(); ++i) items.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }

 private:
  // A reference, not a copy; see the class note.
  const ordered_json& value_;
  std::string path_;
};

std::uint8_t ReadKey(const Node& node, std::string_view key) {
  const std::string text = node.String(key);
  const auto code = KeyOfText(text);
  if (!code) Refuse(node.Field(key), "\"" + text + "\" is no key name");
  return *code;
}

// Builds a MacroRecord from name, optional loops and events, then checks that it fits the mouse's
// memory.
MacroRecord ReadMacro(const Node& node) {
  MacroRecord record;
  record.name = node.Text("name", kMaxMacroNameLength);
  // Defaults to 1 when absent, but the value is unused when the macro is a single press.
  const std::uint32_t loops = node.Has("loops") ? node.Number("loops", 1, kMaxLoopCount) : 1;
  for (const Node& item : node.Child("events", "a list").Items()) {
    // Each event needs exactly one key, so {"press": "A", "delay": 5} is refused even though both
    // keys are known.
    if (!item.value().is_object() || item.value().size() != 1)
      Refuse(item.path(), "must be one of {\"press\": KEY}, {\"release\": KEY}, {\"delay\": MS}");
    if (item.Has("press")) record.events.push_back(MacroEvent::Of(MacroEventKind::KeyPress, ReadKey(item, "press")));
    else if (item.Has("release"))
      record.events.push_back(MacroEvent::Of(MacroEventKind::KeyRelease, ReadKey(item, "release")));
    else if (item.Has("delay"))
      record.events.push_back(MacroEvent::Of(MacroEventKind::Delay, item.Number("delay", 0, kMaxMergedDelay)));
    else Refuse(item.path(), "must be one of {\"press\": KEY}, {\"release\": KEY}, {\"delay\": MS}");
  }
  if (record.events.empty()) Refuse(node.Field("events"), "a macro needs at least one event");
  // A leading delay is refused only after all events have been read, so a bad key later in the
  // list is reported first.
  if (record.events.front().Is(MacroEventKind::Delay)) Refuse(node.Field("events") + "[0]", "a macro starts with a key");
  const bool singlePress = record.events.size() == 1 && record.events[0].Is(MacroEventKind::KeyPress);
  // A macro made of one key press is stored with kSingleKeyPressLoop instead of the document's
  // loop count.
  record.loopCount = singlePress ? kSingleKeyPressLoop : loops;
  // Header plus 4 bytes per event: three events give kMacroRecordHeaderSize + 12.
  record.recordSize = std::uint32_t(kMacroRecordHeaderSize + 4 * record.events.size());
  if (!MacroFitsBlock(record)) Refuse(node.Field("events"), "too long for the mouse's macro memory");
  return record;
}

// Feeds modifiers and then the key into a fresh ComboKeyState, and applies the parameter block it
// finishes to the button.
void ReadCombination(const Node& node, ButtonAssignment& b) {
  ComboKeyState state;
  for (const Node& item : node.Child("modifiers", "a list").Items()) {
    const auto& v = item.value();
    const auto m = std::find_if(std::begin(kModifierNames), std::end(kModifierNames), [&](const ModifierName& n) {
      return v.is_string() && SameName(n.name, v.get<std::string>());
    });
    if (m == std::end(kModifierNames)) Refuse(item.path(), "must be Ctrl, Shift, Alt or Win");
    // The IsOn test makes a modifier listed twice stay on instead of toggling off again.
    if (!state.IsOn(m->indicator)) state.ToggleIndicator(m->indicator);
  }
  // A missing or null key means a combination of modifiers alone.
  if (node.Has("key") && !node.value()["key"].is_null()) {
    const std::uint8_t key = ReadKey(node, "key");
    if (IsModifierKey(key)) Refuse(node.Field("key"), "a modifier key belongs under modifiers");
    state.KeyReported(key);
  }
  const auto block = state.FinishCombo();
  if (!block) Refuse(node.path(), "neither a key nor a modifier");
  if (node.Has("code")) {
    const std::string code = node.String("code");
    // The comparison is exact text against Hex's form, so "0x0000002a" in lower case is refused
    // where "0x0000002A" passes.
    if (code != Hex(ReadU32(*block, 4), 8)) Refuse(node.Field("code"), code + " does not match the keys (" + Hex(ReadU32(*block, 4), 8) + ")");
  }
  ApplyParameterBlock(b, *block);
}

void ReadButton(const Node& node, std::size_t index, TravellingProfile& out, const LanguageTable& language,
                KeyboardLayoutPort& layout) {
  // Writes straight into out.model.buttons[index], a copy of the base's button, so fields this
  // function does not set keep the base's values.
  if (!node.value().is_object()) Refuse(node.path(), "must be an object");
  // "control" is optional, but when present it must be the name belonging to this index.
  if (node.Has("control") && node.String("control") != kControlNames[index])
    Refuse(node.Field("control"), "this place holds the " + std::string(kControlNames[index]));
  const std::string function = node.String("function");
  const auto name = std::find_if(std::begin(kFunctionNames), std::end(kFunctionNames),
                                 [&](const FunctionName& f) { return SameName(f.name, function); });
  if (name == std::end(kFunctionNames)) Refuse(node.Field("function"), "\"" + function + "\" is no function");

  ButtonAssignment& b = out.model.buttons[index];
  b.kind = name->kind;
  std::u16string label;
  if (b.kind == kKindCombination) {
    ReadCombination(node.Child("combination", "an object"), b);
    label = ComboText(b.comboModifiers, true, layout);
  } else if (b.kind == kKindMacro) {
    // The macro is kept without an id and does not overwrite the button's macro field; its label
    // is the macro's name.
    out.macros[index] = ReadMacro(node.Child("macro", "an object"));
    label = out.macros[index]->name;
  } else if (b.kind == kKindSoftwareAction) {
    const Node action = node.Child("action", "an object");
    const std::string type = action.String("type");
    const auto a = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                [&](const ActionName& n) { return SameName(n.name, type); });
    if (a == std::end(kActionNames))
      Refuse(action.Field("type"), "must be play sound, run program, open file or open folder");
    b.actionTarget = action.Text("target");
    if (b.actionTarget.empty()) Refuse(action.Field("target"), "empty");
    // Puts type plus button index in bits 16 and up and 6 in the low bits; for the back button,
    // index 3, the type plus 3 is shifted up.
    b.actionCode = ((a->type + std::uint32_t(index)) << 16) | 6;
    label = b.actionTarget;
  } else {
    label = FunctionKindText(b.kind, language);
    // Falls back to the document's own function name when the language table gives no text.
    if (label.empty()) label = FromUtf8(name->name);
  }
  // A label given in the document must fit Text and is refused otherwise; a made label is instead
  // passed through FitTextField.
  b.label = node.Has("label") ? node.Text("label") : FitTextField(label);
}

TravellingProfile ReadDocument(std::string_view text, const SettingsModel& base, const LanguageTable& language,
                               KeyboardLayoutPort& layout) {
  // With exceptions off, malformed text comes back as a discarded value instead of throwing.
  const ordered_json json = ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) Refuse("", "not a profile document (not JSON)");
  const Node root(json, "");
  // The format must be a string equal to kProfileDocumentFormat, with case counted.
  if (!json.is_object() || !root.Has("format") || !json["format"].is_string() ||
      json["format"].get<std::string>() != kProfileDocumentFormat)
    Refuse("format", "not a profile document (\"format\": \"" + std::string(kProfileDocumentFormat) + "\" missing)");
  // Versions start at 1; a version newer than kProfileDocumentVersion is refused before any other
  // field is read.
  const std::uint32_t version = root.Number("version", 1, 0xFFFFFFFF);
  if (version > kProfileDocumentVersion)
    Refuse("version", "version " + std::to_string(version) + " is newer than this program reads (" +
                          std::to_string(kProfileDocumentVersion) + ")");

  TravellingProfile out;
  out.model = base;
  SettingsModel& m = out.model;
  // The model tag always becomes kModelTag, whatever the base held.
  m.modelTag = kModelTag;
  if (root.Has("name")) m.profileName = root.Text("name");
  // Any text given, including empty text, sets the optional.
  if (root.Has("program")) out.program = root.Text("program");

  if (root.Has("buttons")) {
    const auto buttons = root.Child("buttons", "a list").Items();
    if (buttons.size() != kButtonCount) Refuse("buttons", "must list the 7 controls");
    out.hasButtons = true;
    for (std::size_t i = 0; i < kButtonCount; ++i) ReadButton(buttons[i], i, out, language, layout);
    // Checked only after all seven entries have been read, so a fault in any entry is reported
    // before this one.
    if (std::none_of(m.buttons.begin(), m.buttons.end(), [](const ButtonAssignment& b) { return b.kind == kKindLeftClick; }))
      Refuse("buttons", "one control must keep the left click");
  }
  if (root.Has("sensitivity")) {
    const auto levels = root.Child("sensitivity", "an object").Child("levels", "a list").Items();
    // The count must match the model's dpiLevels array.
    if (levels.size() != m.dpiLevels.size()) Refuse("sensitivity.levels", "must hold 3 levels (0: not in use)");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto& v = levels[i].value();
      // A level must be an unsigned value from kDpiSteps: 750 is refused, while 0 is accepted.
      const bool known = v.is_number_unsigned() &&
                         std::find(std::begin(kDpiSteps), std::end(kDpiSteps), v.get<std::uint64_t>()) != std::end(kDpiSteps);
      if (!known) Refuse(levels[i].path(), "must be 0, 250, 500, 1000, 1250, 1500, 2000, 2500 or 3000");
      m.dpiLevels[i] = v.get<std::uint32_t>();
    }
  }
  if (root.Has("reportRate")) {
    // Any 32-bit value passes here; the table lookup then keeps only known rates, so 500 is stored
    // as code 2.
    const std::uint32_t hz = root.Number("reportRate", 0, 0xFFFFFFFF);
    const auto rate = std::find_if(std::begin(kReportRates), std::end(kReportRates), [&](const auto& r) { return r.second == hz; });
    if (rate == std::end(kReportRates)) Refuse("reportRate", "must be 125, 500 or 1000");
    m.reportRate = rate->first;
  }
  if (root.Has("lighting")) {
    const Node light = root.Child("lighting", "an object");
    if (light.Has("mode")) m.ledMode = light.Number("mode", 0, kMaxLedMode);
    if (light.Has("useCustomColor")) m.ledUseCustom = light.Flag("useCustomColor") ? 1 : 0;
    if (light.Has("customColor")) m.ledCustomColor = light.Color("customColor");
    if (light.Has("presetIndex")) m.ledPresetIndex = light.Number("presetIndex", 0, kMaxLedPreset);
    if (light.Has("presetColor")) m.ledPresetColor = light.Color("presetColor");
    if (light.Has("brightness")) m.ledBrightness = light.Number("brightness", 0, kMaxBrightness);
    // Speed starts at 1, while the other lighting numbers may be 0.
    if (light.Has("speed")) m.ledSpeed = light.Number("speed", 1, kMaxLedSpeed);
  }
  if (root.Has("pointer")) {
    const Node pointer = root.Child("pointer", "an object");
    if (pointer.Has("speed")) m.pointerSpeed = pointer.Number("speed", 1, kMaxPointerSpeed);
    if (pointer.Has("enhancedPrecision")) m.pointerPrecision = pointer.Flag("enhancedPrecision") ? 1 : 0;
  }
  return out;
}

}  // namespace

// Refused carries its own field and message; any other std::exception raised while reading becomes
// an error with no field and the exception's text.
std::variant<TravellingProfile, DocumentError> ReadProfileDocument(std::string_view text, const SettingsModel& base,
                                                                   const LanguageTable& language,
                                                                   KeyboardLayoutPort& layout) {
  try {
    return ReadDocument(text, base, language, layout);
  } catch (const Refused& refused) {
    return refused.error;
  } catch (const std::exception& e) {
    return DocumentError{"", std::string("not a profile document (") + e.what() + ")"};
  }
}

}  // namespace tarn
