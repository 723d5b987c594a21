/*
 * Converts between a Profile's settings and a JSON profile document, and imports a read document
 * into the settings and macro store. Writing walks the seven buttons, names each function,
 * modifier and action from fixed tables, embeds each played macro through the readMacro callback,
 * and dumps the result. Reading parses the text and checks format and version. It then starts from
 * a base model and overwrites only the sections present, checking every value against the same
 * tables. Any fault throws Refused with a field path, which the public entry points return as a
 * DocumentError; ImportTravellingProfile then stores macros under fresh ids and swaps the model
 * in.
 */
#include "core/app/profile_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <nlohmann/json.hpp>

#include "core/buttons/button_page.h"
#include "core/buttons/combo_key.h"
#include "core/device/macro_encoding.h"
#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/macros/macro_store.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"

namespace tarn {

namespace {

using nlohmann::ordered_json;

// The names a document gives the functions; they never change, whatever language the program shows.
struct FunctionName {
  std::uint32_t kind;
  std::string_view name;
};
// Each kind has one fixed English name. Reading matches names case-insensitively; writing uses the
// entry whose kind matches.
constexpr FunctionName kFunctionNames[] = {
    {kKindLeftClick, "left click"},
    {kKindRightClick, "right click"},
    {kKindMiddleClick, "middle click"},
    {kKindCombination, "combination"},
    {kKindMacro, "macro"},
    {kKindForward, "forward"},
    {kKindScrollUp, "scroll up"},
    {kKindOneKeyStart, "one-key start"},
    {kKindBack, "back"},
    {kKindSoftwareAction, "software action"},
    {kKindScrollDown, "scroll down"},
    {kKindPlayPause, "play/pause"},
    {kKindStop, "stop"},
    {kKindPreviousTrack, "previous track"},
    {kKindNextTrack, "next track"},
    {kKindVolumeUp, "volume up"},
    {kKindVolumeDown, "volume down"},
    {kKindMute, "mute"},
    {kKindCut, "cut"},
    {kKindCopy, "copy"},
    {kKindPaste, "paste"},
    {kKindUndo, "undo"},
    {kKindSelectAll, "select all"},
    {kKindFind, "find"},
    {kKindNew, "new"},
    {kKindPrint, "print"},
    {kKindSave, "save"},
    {kKindCloseWindow, "close window"},
    {kKindLock, "lock computer"},
    {kKindRunDialog, "run dialog"},
    {kKindShowDesktop, "show desktop"},
    {kKindZoomIn, "zoom in"},
    {kKindZoomOut, "zoom out"},
    {kKindScreenshotScreen, "screenshot of screen"},
    {kKindScreenshotWindow, "screenshot of window"},
    {kKindScreenshotArea, "screenshot of area"},
    {kKindDisabled, "disabled"},
    {kKindWindowsKey, "windows key"},
    {kKindWindowsM, "windows+m"},
    {kKindAltTab, "alt+tab"},
    {kKindWindowsQ, "windows+q"},
    {kKindWindowsPlus, "windows+plus"},
    {kKindWindowsMinus, "windows+minus"},
    {kKindDoubleClick, "double click"},
    {kKindSensitivityDown, "sensitivity down"},
    {kKindSensitivityCycle, "sensitivity cycle"},
    {kKindSensitivityUp, "sensitivity up"},
};
// Only the sizes are compared, so adding a kind to kFunctionKinds without a name here fails to
// compile.
static_assert(std::size(kFunctionNames) == std::size(kFunctionKinds));

// Indexed by position: entry i of a document's buttons list is always the control named here at i.
constexpr std::string_view kControlNames[kButtonCount] = {"left button", "right button", "wheel button", "back button",
                                                          "forward button", "wheel up", "wheel down"};

struct ActionName {
  std::uint32_t type;
  std::string_view name;
};
// ButtonJson looks these types up after masking actionCode; ReadButton adds the button index to
// them.
constexpr ActionName kActionNames[] = {{kActionPlaySound, "play sound"},
                                       {kActionRunProgram, "run program"},
                                       {kActionOpenFile, "open file"},
                                       {kActionOpenFolder, "open folder"}};

struct ModifierName {
  std::uint8_t bit;
  std::string_view name;
  ComboModifier indicator;
};
// bit is tested against comboModifiers when writing; indicator is what ComboKeyState toggles when
// reading.
constexpr ModifierName kModifierNames[] = {{kModifierCtrl, "Ctrl", ComboModifier::Ctrl},
                                           {kModifierShift, "Shift", ComboModifier::Shift},
                                           {kModifierAlt, "Alt", ComboModifier::Alt},
                                           {kModifierWin, "Win", ComboModifier::Win}};

// Report-rate codes and the rates they stand for.
constexpr std::pair<std::uint32_t, std::uint32_t> kReportRates[] = {{1, 1000}, {2, 500}, {8, 125}};
// The only sensitivity values a document may give; 0 marks a level not in use, as the read error
// says.
constexpr std::uint32_t kDpiSteps[] = {0, 250, 500, 1000, 1250, 1500, 2000, 2500, 3000};

// Inclusive upper bounds that Node::Number checks when reading the lighting and pointer sections.
constexpr std::uint32_t kMaxLedPreset = 25;
constexpr std::uint32_t kMaxLedMode = 4;
constexpr std::uint32_t kMaxBrightness = 10;
constexpr std::uint32_t kMaxLedSpeed = 5;
constexpr std::uint32_t kMaxPointerSpeed = 20;
// A macro name may use all but one of the kMacroNameUnits.
constexpr std::size_t kMaxMacroNameLength = kMacroNameUnits - 1;

// Ends reading or writing with the first fault; caught where this module's functions return.
struct Refused {
  DocumentError error;
};
// Throwing lets any nested reader or writer end the whole operation at once. The field is a dotted
// path such as buttons[3].macro.events[0].
[[noreturn]] void Refuse(const std::string& field, const std::string& message) { throw Refused{{field, message}}; }

// Zero-padded uppercase hex with a 0x prefix, so Hex(0x1A, 6) gives 0x00001A. The 16-char buffer
// fits 8 digits, the prefix and the terminator.
std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Red sits in the low byte, so the bytes are written in reverse: 0x00332211 gives #112233.
// Node::Color reads them back in the same order.
std::string ColorText(std::uint32_t colorref) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
  return text;
}

// Case-insensitive ASCII comparison. Strings of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(std::uint8_t(x)) == std::tolower(std::uint8_t(y)); });
}

// A key by the name the macro page shows it with, or by its virtual-key code in hex where it has none.
std::string KeyText(std::uint32_t virtualKey) {
  const auto name = KeyNameLookup(std::uint8_t(virtualKey));
  // Keys without a name are written in the 0xNN form, which KeyOfText accepts back.
  return name.empty() ? Hex(virtualKey, 2) : ToUtf8(name);
}

// Accepts either a 0x hex code or a key name in any case.
std::optional<std::uint8_t> KeyOfText(std::string_view text) {
  if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
    unsigned value = 0;
    for (char c : text.substr(2)) {
      // A value above 0xF before the next digit would pass two hex digits, so 0x100 stops at its
      // third digit instead of overflowing. Leading zeros still pass: 0x0041 gives 0x41.
      if (!std::isxdigit(std::uint8_t(c)) || value > 0xF) return std::nullopt;
      value = value * 16 + unsigned(std::isdigit(std::uint8_t(c)) ? c - '0' : std::tolower(std::uint8_t(c)) - 'a' + 10);
    }
    // 0 and values above 0xFE are refused, matching the 1 to 0xFE range the name search below
    // covers.
    if (value == 0 || value > 0xFE) return std::nullopt;
    return std::uint8_t(value);
  }
  // Scans every code in turn, so if two codes share a name, the lower one wins.
  for (unsigned code = 1; code < 0xFF; ++code) {
    const auto name = KeyNameLookup(std::uint8_t(code));
    if (!name.empty() && SameName(ToUtf8(name), text)) return std::uint8_t(code);
  }
  return std::nullopt;
}

// Probes a fresh ComboKeyState: a key it does not report, and that leaves no last key, counts as a
// modifier.
bool IsModifierKey(std::uint32_t virtualKey) {
  ComboKeyState probe;
  return !probe.KeyReported(virtualKey) && probe.lastKey() == 0;
}

// ---- writing ----

ordered_json MacroJson(const MacroRecord& record, const std::string& field) {
  // Each event becomes a one-key object. For key events, only the low byte of the value is
  // written.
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
  // loops is written as 1 for a single key press. ReadMacro turns a lone press back into
  // kSingleKeyPressLoop whatever loops says.
  return ordered_json{{"name", ToUtf8(record.name)}, {"loops", loops}, {"events", events}};
}

// Writes one button under its fixed control name, adding a section that depends on the kind. A
// kind missing from kFunctionNames stops the whole write.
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
    // The combination key sits in bits 8 to 15 of comboModifiers. A 0 there means modifiers alone
    // and is written as null, which ReadCombination accepts.
    const std::uint32_t key = (b.comboModifiers >> 8) & 0xFF;
    // code is the full comboCode in 8-digit hex. ReadCombination compares it with the code its own
    // keys produce.
    out["combination"] = {{"modifiers", modifiers},
                          {"key", key ? ordered_json(KeyText(key)) : ordered_json(nullptr)},
                          {"code", Hex(b.comboCode, 8)}};
  } else if (b.kind == kKindMacro) {
    // Macro id 0 means no macro, so the callback is not asked. In either case an unreadable macro
    // stops the write.
    const auto record = macroId ? readMacro(macroId) : std::nullopt;
    if (!record) Refuse(field + ".macro", "the macro " + Hex(macroId, 6) + " the button plays cannot be read");
    out["macro"] = MacroJson(*record, field + ".macro");
  } else if (b.kind == kKindSoftwareAction) {
    // Reading stores (type + button index) << 16 | 6, so bits 16 to 23 are masked with 0xF0 here
    // to drop the index before the type is looked up.
    const std::uint32_t type = (b.actionCode >> 16) & 0xF0;
    const auto action = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                     [&](const ActionName& a) { return a.type == type; });
    // A low byte other than 6 is refused; 6 is the only one ReadButton produces.
    if (action == std::end(kActionNames) || (b.actionCode & 0xFF) != 6)
      Refuse(field + ".action", "action code " + Hex(b.actionCode, 8) + " is unknown");
    out["action"] = {{"type", action->name}, {"target", ToUtf8(b.actionTarget)}};
  }
  return out;
}

// ---- reading ----

// A JSON object with the path that leads to it, for messages.
class Node {
 public:
  // Holds a reference, so the JSON it wraps must outlive the Node. Every Node here points into the
  // document parsed in ReadDocument.
  Node(const ordered_json& value, std::string path) : value_(value), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const ordered_json& value() const { return value_; }
  // The root has an empty path, so its fields read as plain keys like version, and nested ones as
  // lighting.mode.
  std::string Field(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }

  bool Has(std::string_view key) const { return value_.contains(key); }
  // Only the texts "an object" and "a list" are checked. The scalar readers pass an empty text and
  // accept any value, then check the type themselves.
  Node Child(std::string_view key, const char* what) const {
    const auto it = value_.find(key);
    if (it == value_.end()) Refuse(Field(key), "missing");
    if ((std::string_view(what) == "an object" && !it->is_object()) || (std::string_view(what) == "a list" && !it->is_array()))
      Refuse(Field(key), std::string("must be ") + what);
    return Node(*it, Field(key));
  }
  // A negative number fails is_number_unsigned and is reported as out of range. The bounds are
  // compared in 64 bits, so a value too large for 32 bits is caught before the narrowing get.
  std::uint32_t Number(std::string_view key, std::uint32_t low, std::uint32_t high) const {
    const ordered_json& v = Child(key, "").value();
    if (!v.is_number_integer()) Refuse(Field(key), "must be a whole number");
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
    // The length is counted in UTF-16 units after conversion, so a character outside the basic
    // plane counts twice.
    std::u16string text = FromUtf8(String(key));
    if (text.size() > maxUnits) Refuse(Field(key), "longer than " + std::to_string(maxUnits) + " characters");
    return text;
  }
  // Accepts exactly # and six hex digits, then swaps red and blue into the stored order: #112233
  // becomes 0x00332211, the inverse of ColorText.
  std::uint32_t Color(std::string_view key) const {
    const std::string text = String(key);
    const bool shaped = text.size() == 7 && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(std::uint8_t(c)); });
    if (!shaped) Refuse(Field(key), "must be a colour #RRGGBB");
    const std::uint32_t rgb = std::uint32_t(std::stoul(text.substr(1), nullptr, 16));
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  }
  // The entries of a list, each with its path.
  std::vector<Node> Items() const {
    // Callers obtain lists through Child(key, "a list"), so every entry is reached by position.
    std::vector<Node> items;
    for (std::size_t i = 0; i < value_.size(); ++i) items.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
    return items;
  }

 private:
  const ordered_json& value_;
  std::string path_;
};

// Accepts a key name or a 0xNN code; anything else is refused with the text quoted.
std::uint8_t ReadKey(const Node& node, std::string_view key) {
  const std::string text = node.String(key);
  const auto code = KeyOfText(text);
  if (!code) Refuse(node.Field(key), "\"" + text + "\" is no key name");
  return *code;
}

MacroRecord ReadMacro(const Node& node) {
  MacroRecord record;
  record.name = node.Text("name", kMaxMacroNameLength);
  // loops is optional and defaults to 1.
  const std::uint32_t loops = node.Has("loops") ? node.Number("loops", 1, kMaxLoopCount) : 1;
  for (const Node& item : node.Child("events", "a list").Items()) {
    // Each event must be an object with exactly one key. An object whose one key is unknown
    // reaches the same refusal below.
    if (!item.value().is_object() || item.value().size() != 1)
      Refuse(item.path(), "must be one of {\"press\": KEY}, {\"release\": KEY}, {\"delay\": MS}");
    if (item.Has("press")) record.events.push_back(MacroEvent::Of(MacroEventKind::KeyPress, ReadKey(item, "press")));
    else if (item.Has("release"))
      record.events.push_back(MacroEvent::Of(MacroEventKind::KeyRelease, ReadKey(item, "release")));
    else if (item.Has("delay"))
      record.events.push_back(MacroEvent::Of(MacroEventKind::Delay, item.Number("delay", 0, kMaxMergedDelay)));
    else Refuse(item.path(), "must be one of {\"press\": KEY}, {\"release\": KEY}, {\"delay\": MS}");
  }
  // A macro must start with a key, so an empty list or a leading delay is refused.
  if (record.events.empty()) Refuse(node.Field("events"), "a macro needs at least one event");
  if (record.events.front().Is(MacroEventKind::Delay)) Refuse(node.Field("events") + "[0]", "a macro starts with a key");
  // A lone key press is stored with the kSingleKeyPressLoop marker and its loops value is dropped;
  // every other macro keeps loops.
  const bool singlePress = record.events.size() == 1 && record.events[0].Is(MacroEventKind::KeyPress);
  record.loopCount = singlePress ? kSingleKeyPressLoop : loops;
  // The header plus four bytes per event: three events give kMacroRecordHeaderSize + 12.
  record.recordSize = std::uint32_t(kMacroRecordHeaderSize + 4 * record.events.size());
  // A macro that does not fit is refused, never cut.
  if (!MacroFitsBlock(record)) Refuse(node.Field("events"), "too long for the mouse's macro memory");
  return record;
}

// Builds the combination through a ComboKeyState, as pressed keys would be, then copies its
// parameter block into the button.
void ReadCombination(const Node& node, ButtonAssignment& b) {
  ComboKeyState state;
  for (const Node& item : node.Child("modifiers", "a list").Items()) {
    const auto& v = item.value();
    const auto m = std::find_if(std::begin(kModifierNames), std::end(kModifierNames), [&](const ModifierName& n) {
      return v.is_string() && SameName(n.name, v.get<std::string>());
    });
    if (m == std::end(kModifierNames)) Refuse(item.path(), "must be Ctrl, Shift, Alt or Win");
    // Toggling only when off means a modifier listed twice stays on rather than cancelling itself.
    if (!state.IsOn(m->indicator)) state.ToggleIndicator(m->indicator);
  }
  // key may be absent or null when only modifiers are used.
  if (node.Has("key") && !node.value()["key"].is_null()) {
    const std::uint8_t key = ReadKey(node, "key");
    if (IsModifierKey(key)) Refuse(node.Field("key"), "a modifier key belongs under modifiers");
    state.KeyReported(key);
  }
  const auto block = state.FinishCombo();
  if (!block) Refuse(node.path(), "neither a key nor a modifier");
  // code is optional. When given, it must equal the 32-bit value at offset 4 of the block, in the
  // 8-digit form Hex writes.
  if (node.Has("code")) {
    const std::string code = node.String("code");
    if (code != Hex(ReadU32(*block, 4), 8)) Refuse(node.Field("code"), code + " does not match the keys (" + Hex(ReadU32(*block, 4), 8) + ")");
  }
  ApplyParameterBlock(b, *block);
}

// Fills out.model.buttons[index] from one list entry. When the document gives no label, one is
// derived from the kind.
void ReadButton(const Node& node, std::size_t index, TravellingProfile& out, const LanguageTable& language,
                KeyboardLayoutPort& layout) {
  if (!node.value().is_object()) Refuse(node.path(), "must be an object");
  // control is optional, but when present it must name this position's control, so buttons cannot
  // be reordered.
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
    // A combination's default label is the text ComboText builds from its modifiers and the
    // keyboard layout.
    label = ComboText(b.comboModifiers, true, layout);
  } else if (b.kind == kKindMacro) {
    // The macro is only kept in out.macros here; it is given an id and stored at import.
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
    // The type plus the button index goes into bits 16 and up, with a low byte of 6. Button 2 of
    // type t, for example, gives (t + 2) << 16 | 6.
    b.actionCode = ((a->type + std::uint32_t(index)) << 16) | 6;
    label = b.actionTarget;
  } else {
    // Other functions are labelled in the shown language, falling back to the document's name when
    // the language table has none.
    label = FunctionKindText(b.kind, language);
    if (label.empty()) label = FromUtf8(name->name);
  }
  // A label from the document is refused if too long, whereas a derived label is fitted to the
  // field.
  b.label = node.Has("label") ? node.Text("label") : FitTextField(label);
}

TravellingProfile ReadDocument(std::string_view text, const SettingsModel& base, const LanguageTable& language,
                               KeyboardLayoutPort& layout) {
  // With exceptions off, parse returns a discarded value on bad JSON instead of throwing.
  const ordered_json json = ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) Refuse("", "not a profile document (not JSON)");
  const Node root(json, "");
  // format must equal kProfileDocumentFormat exactly; case is not ignored here.
  if (!json.is_object() || !root.Has("format") || !json["format"].is_string() ||
      json["format"].get<std::string>() != kProfileDocumentFormat)
    Refuse("format", "not a profile document (\"format\": \"" + std::string(kProfileDocumentFormat) + "\" missing)");
  // Versions start at 1. A document newer than kProfileDocumentVersion is refused; an older one is
  // read with the same rules.
  const std::uint32_t version = root.Number("version", 1, 0xFFFFFFFF);
  if (version > kProfileDocumentVersion)
    Refuse("version", "version " + std::to_string(version) + " is newer than this program reads (" +
                          std::to_string(kProfileDocumentVersion) + ")");

  // Every absent section keeps its value from base; name and program are optional too.
  TravellingProfile out;
  out.model = base;
  SettingsModel& m = out.model;
  // modelTag is set whatever base held.
  m.modelTag = kModelTag;
  if (root.Has("name")) m.profileName = root.Text("name");
  // program stays unset when absent, so the import leaves the binding alone; an empty text
  // unbinds.
  if (root.Has("program")) out.program = root.Text("program");

  if (root.Has("buttons")) {
    const auto buttons = root.Child("buttons", "a list").Items();
    // The buttons come all or not at all: exactly seven, in control order.
    if (buttons.size() != kButtonCount) Refuse("buttons", "must list the 7 controls");
    out.hasButtons = true;
    for (std::size_t i = 0; i < kButtonCount; ++i) ReadButton(buttons[i], i, out, language, layout);
    // After reading, some button must still do left click. A list that maps the left button to
    // back, with no other button on left click, is refused.
    if (std::none_of(m.buttons.begin(), m.buttons.end(), [](const ButtonAssignment& b) { return b.kind == kKindLeftClick; }))
      Refuse("buttons", "one control must keep the left click");
  }
  if (root.Has("sensitivity")) {
    const auto levels = root.Child("sensitivity", "an object").Child("levels", "a list").Items();
    // The level count must match dpiLevels, and each value must be one of kDpiSteps exactly.
    if (levels.size() != m.dpiLevels.size()) Refuse("sensitivity.levels", "must hold 3 levels (0: not in use)");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto& v = levels[i].value();
      const bool known = v.is_number_unsigned() &&
                         std::find(std::begin(kDpiSteps), std::end(kDpiSteps), v.get<std::uint64_t>()) != std::end(kDpiSteps);
      if (!known) Refuse(levels[i].path(), "must be 0, 250, 500, 1000, 1250, 1500, 2000, 2500 or 3000");
      m.dpiLevels[i] = v.get<std::uint32_t>();
    }
  }
  if (root.Has("reportRate")) {
    // The document gives the rate in Hz, but the code paired with it is stored, so 500 is stored
    // as 2.
    const std::uint32_t hz = root.Number("reportRate", 0, 0xFFFFFFFF);
    const auto rate = std::find_if(std::begin(kReportRates), std::end(kReportRates), [&](const auto& r) { return r.second == hz; });
    if (rate == std::end(kReportRates)) Refuse("reportRate", "must be 125, 500 or 1000");
    m.reportRate = rate->first;
  }
  if (root.Has("lighting")) {
    const Node light = root.Child("lighting", "an object");
    // Each lighting field is optional and range-checked. speed starts at 1; the others start at 0.
    if (light.Has("mode")) m.ledMode = light.Number("mode", 0, kMaxLedMode);
    if (light.Has("useCustomColor")) m.ledUseCustom = light.Flag("useCustomColor") ? 1 : 0;
    if (light.Has("customColor")) m.ledCustomColor = light.Color("customColor");
    if (light.Has("presetIndex")) m.ledPresetIndex = light.Number("presetIndex", 0, kMaxLedPreset);
    if (light.Has("presetColor")) m.ledPresetColor = light.Color("presetColor");
    if (light.Has("brightness")) m.ledBrightness = light.Number("brightness", 0, kMaxBrightness);
    if (light.Has("speed")) m.ledSpeed = light.Number("speed", 1, kMaxLedSpeed);
  }
  if (root.Has("pointer")) {
    const Node pointer = root.Child("pointer", "an object");
    // Pointer speed runs from 1 to kMaxPointerSpeed.
    if (pointer.Has("speed")) m.pointerSpeed = pointer.Number("speed", 1, kMaxPointerSpeed);
    if (pointer.Has("enhancedPrecision")) m.pointerPrecision = pointer.Flag("enhancedPrecision") ? 1 : 0;
  }
  return out;
}

}  // namespace

// Builds the document from the model and its Profile entry. The first refusal is returned as the
// error instead of text.
std::variant<std::string, DocumentError> WriteProfileDocument(
    const SettingsModel& model, const ProfileEntry& entry,
    const std::function<std::optional<MacroRecord>(std::uint32_t)>& readMacro) {
  try {
    ordered_json buttons = ordered_json::array();
    for (std::size_t i = 0; i < kButtonCount; ++i)
      buttons.push_back(ButtonJson(model.buttons[i], i, entry.macroIds[i], readMacro));
    const auto rate = std::find_if(std::begin(kReportRates), std::end(kReportRates),
                                   [&](const auto& r) { return r.first == model.reportRate; });
    // An unknown rate code stops the write, since it has no Hz value to write.
    if (rate == std::end(kReportRates)) Refuse("reportRate", "code " + std::to_string(model.reportRate) + " is unknown");
    // A mode the lighting page does not offer means lighting off.
    const std::uint32_t mode = model.ledMode <= kMaxLedMode ? model.ledMode : 0;
    // ordered_json keeps keys in insertion order, so the file reads format, version, name and so
    // on.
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
    // Indents by two spaces and keeps non-ASCII text unescaped. Invalid UTF-8 is replaced rather
    // than throwing, and a newline ends the file.
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
  } catch (const Refused& refused) {
    return refused.error;
  }
}

std::variant<TravellingProfile, DocumentError> ReadProfileDocument(std::string_view text, const SettingsModel& base,
                                                                   const LanguageTable& language,
                                                                   KeyboardLayoutPort& layout) {
  try {
    return ReadDocument(text, base, language, layout);
  } catch (const Refused& refused) {
    return refused.error;
  } catch (const std::exception& e) {
    // Any other exception, such as a JSON type error, is reported as a document error with an
    // empty field.
    return DocumentError{"", std::string("not a profile document (") + e.what() + ")"};
  }
}

// Tries ids upward from seed mod 0xFFFFFF plus 1, wrapping within 1 to 0xFFFFFF: seed 5 tries 6
// first, and seed 0xFFFFFF tries 1. Each id is tried at most once, and nothing is returned when
// all are taken.
std::optional<std::uint32_t> FreshMacroId(std::uint32_t seed, const std::function<bool(std::uint32_t)>& taken) {
  for (std::uint32_t n = 0; n < 0xFFFFFF; ++n) {
    const std::uint32_t id = (seed + n) % 0xFFFFFF + 1;  // 1 to 0xFFFFFF: 0 means no macro
    if (!taken(id)) return id;
  }
  return std::nullopt;
}

std::optional<DocumentError> ImportTravellingProfile(const TravellingProfile& profile, SettingsState& settings,
                                                     MacroStore& macros, std::uint32_t idSeed) {
  // A program already bound to another Profile is refused before anything is stored. The
  // comparison here is exact, not case-insensitive.
  if (profile.program && !profile.program->empty()) {
    for (std::size_t k = 0; k < kProfileCount; ++k)
      if (k != settings.currentProfile && settings.profiles.entries[k].programPath == *profile.program)
        return DocumentError{"program", ToUtf8(*profile.program) + " is bound to Profile " + std::to_string(k + 1)};
  }

  // Equal macros are stored once; every id is new, so no stored macro is overwritten.
  std::array<std::uint32_t, kButtonCount> ids{};
  std::vector<std::uint32_t> stored;
  // referenced holds every id any Profile uses, so a new id never collides with one a Profile
  // points at, even if the store lacks it.
  std::set<std::uint32_t> referenced;
  for (const auto& entry : settings.profiles.entries) referenced.insert(entry.macroIds.begin(), entry.macroIds.end());
  // undo deletes only the macros this import wrote, so a failure leaves the store as it was.
  const auto undo = [&] {
    for (const std::uint32_t id : stored) macros.DeleteMacro(id);
  };
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (!profile.macros[i]) continue;
    const MacroRecord& record = *profile.macros[i];
    // Compares with earlier buttons' macros by name, loop count and events, and shares the first
    // match's id. Buttons 1 and 4 carrying the same macro store it once.
    for (std::size_t j = 0; j < i && ids[i] == 0; ++j) {
      const auto& earlier = profile.macros[j];
      if (earlier && earlier->name == record.name && earlier->loopCount == record.loopCount && earlier->events == record.events)
        ids[i] = ids[j];
    }
    if (ids[i] != 0) continue;
    const auto id = FreshMacroId(idSeed, [&](std::uint32_t candidate) {
      return referenced.contains(candidate) || macros.HasSubKey(candidate);
    });
    MacroRecord copy = record;
    if (id) copy.macroId = *id;
    // A missing id or a failed write rolls back and ends the import before the settings are
    // touched.
    if (!id || !macros.WriteMacro(copy)) {
      undo();
      return DocumentError{"buttons[" + std::to_string(i) + "].macro", "the macro could not be stored"};
    }
    ids[i] = *id;
    referenced.insert(*id);
    stored.push_back(*id);
  }

  // trailingByte belongs to the settings rather than the imported model, so it is kept across the
  // swap.
  const std::uint8_t trailing = settings.trailingByte;
  settings.model = profile.model;
  settings.trailingByte = trailing;
  ProfileEntry& entry = settings.Current();
  // Macro ids change only when the document listed buttons; buttons that are not macros get 0.
  if (profile.hasButtons)
    for (std::size_t i = 0; i < kButtonCount; ++i)
      entry.macroIds[i] = profile.model.buttons[i].kind == kKindMacro ? ids[i] : 0;
  // An empty program unbinds the Profile; an absent one leaves its binding as it was.
  if (profile.program) {
    entry.programPath = *profile.program;
    entry.autoSwitch = profile.program->empty() ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace tarn
