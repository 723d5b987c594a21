// The profile document: a Profile with its macros out to JSON and back, hand-written documents, and
// everything a document can get wrong. Also tarnctl profile export / import as a user runs them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/app/modal_count.h"
#include "core/app/profile_document.h"
#include "core/app/profile_transfer.h"
#include "core/platform/portable/fake_clock.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"
#include "native/scripted_dialogs.h"
#include "native/tarnctl_runner.h"
#include "shared/memory_files.h"
#include "shared/recording_debug_output.h"
#include "shared/us_keyboard_layout.h"

namespace {

using namespace tarn;
using nlohmann::json;

// Tests the JSON profile document that carries one Profile's buttons, settings and macros, in both
// directions and as the tray and tarnctl use it. A Machine bundles an in-memory registry, a macro
// store, the settings state and a keyboard layout. Its Export reads each macro by id while the
// document is written. Its Import first reads the text and only then hands the result, with a seed
// for new macro ids, to ImportTravellingProfile. Two parameterised suites run a table of edits
// through export, import onto another machine's Profile and export again, and a table of broken
// documents that must name their field and change nothing.
const LanguageTable kLanguage = LanguageTable::FromMap(
    {{"str_click", u"Left click"}, {"str_menu", u"Right click"}, {"str_middle", u"Middle"},
     {"str_back", u"Back"}, {"str_pre", u"Forward"}, {"str_scrollup", u"Up"}, {"str_scrolldw", u"Down"},
     {"str_mute", u"Mute"}, {"str_disable", u"Disable"}});

// Builds a record whose recordSize follows its event list: 64 plus 4 per event, so six events give
// 64 + 24 = 88.
MacroRecord Macro(std::uint32_t id, std::u16string name, std::uint32_t loops, std::vector<MacroEvent> events) {
  MacroRecord r;
  r.macroId = id;
  r.name = std::move(name);
  r.loopCount = loops;
  r.events = std::move(events);
  r.recordSize = std::uint32_t(64 + 4 * r.events.size());
  return r;
}

// These three helpers wrap MacroEvent::Of with the kind and its single value, so the edit tables
// read as event lists.
MacroEvent Press(std::uint32_t vk) { return MacroEvent::Of(MacroEventKind::KeyPress, vk); }
MacroEvent Release(std::uint32_t vk) { return MacroEvent::Of(MacroEventKind::KeyRelease, vk); }
MacroEvent Delay(std::uint32_t ms) { return MacroEvent::Of(MacroEventKind::Delay, ms); }

// One machine: its Profile table, its current Profile's settings and its macro store.
struct Machine {
  MemoryRegistry registry;
  RecordingDebugOutput debug;
  // Declared after registry and debug because members are built in declaration order, and the
  // store is built from references to both.
  MacroStore macros{registry, debug};
  SettingsState settings;
  UsKeyboardLayout layout;

  // Loads factory defaults with kLanguage and tags every table entry. It sets currentProfile
  // before Current() is used, so the isCurrent flag lands on the chosen entry.
  explicit Machine(std::size_t current = 0) {
    LoadDefaults(settings.model, kLanguage);
    settings.trailingByte = 0x5A;
    for (auto& entry : settings.profiles.entries) entry.entryTag = kEntryTag;
    settings.currentProfile = current;
    settings.Current().isCurrent = 1;
  }
  // Stores the record first; if the write fails, ASSERT_TRUE returns from this void helper before
  // the button or the Profile's macroIds slot is touched. Otherwise the button becomes a macro
  // button labelled with the macro's name.
  void StoreMacro(std::size_t button, const MacroRecord& record) {
    ASSERT_TRUE(macros.WriteMacro(record));
    settings.model.buttons[button].kind = kKindMacro;
    settings.model.buttons[button].label = record.name;
    settings.Current().macroIds[button] = record.macroId;
  }
  // The lambda reads macros from this machine's store on demand, so a button pointing at a missing
  // id surfaces as a DocumentError here.
  std::variant<std::string, DocumentError> Export() {
    return WriteProfileDocument(settings.model, settings.Current(), [&](std::uint32_t id) { return macros.ReadMacro(id); });
  }
  // Turns an export error into a test failure and yields an empty string, which callers catch with
  // ASSERT_FALSE(document.empty()).
  std::string ExportText() {
    auto out = Export();
    if (auto* e = std::get_if<DocumentError>(&out)) ADD_FAILURE() << e->Text();
    return std::get_if<std::string>(&out) ? std::get<std::string>(out) : "";
  }
  std::variant<TravellingProfile, DocumentError> Read(const std::string& text) {
    return ReadProfileDocument(text, settings.model, kLanguage, layout);
  }
  // A document that fails to read returns its error before ImportTravellingProfile runs, so
  // neither the settings nor the macro store are reached. The seed is where the search for fresh
  // macro ids starts; see FreshMacroId below.
  std::optional<DocumentError> Import(const std::string& text, std::uint32_t seed = 0x100) {
    auto read = Read(text);
    if (auto* e = std::get_if<DocumentError>(&read)) return *e;
    return ImportTravellingProfile(std::get<TravellingProfile>(read), settings, macros, seed);
  }
};

// Clears the action fields too, so a button that held a software action carries no leftover target
// into the comparisons.
void Combination(ButtonAssignment& b, std::uint32_t modifiers, std::uint32_t code, std::u16string label) {
  b.kind = kKindCombination;
  b.comboModifiers = modifiers;
  b.comboCode = code;
  b.actionCode = 0;
  b.actionTarget.clear();
  b.label = std::move(label);
}

// One named change to a factory Machine; the name only shows in failure output, since test names
// come from the index.
struct Edit {
  const char* name;
  std::function<void(Machine&)> apply;
};

// Every edit is applied to a fresh factory Machine; the first changes nothing, so the factory
// Profile itself must travel whole.
const Edit kEdits[] = {
    {"factory", [](Machine&) {}},
    {"combination Ctrl+Shift+A on the wheel button",
     [](Machine& m) { Combination(m.settings.model.buttons[2], 0x4103, 0x00040300, u"Ctrl + Shift + A"); }},
    {"modifier-only and key-only combinations",
     [](Machine& m) {
       Combination(m.settings.model.buttons[3], 0x0008, 0x00E30000, u"Win");
       Combination(m.settings.model.buttons[4], 0x7000, 0x003A0000, u"F1");
     }},
    {"macro with pauses looped 3 times",
     [](Machine& m) {
       // Pauses of 50 and 1300 and a loop count of 3 check that delays and loops keep their values
       // through the document.
       m.StoreMacro(3, Macro(0x00abcdef, u"Hello", 3, {Press(0x48), Delay(50), Release(0x48), Delay(1300), Press(0x0D),
                                                     Release(0x0D)}));
     }},
    {"single key press macro and the same macro on two buttons",
     [](Machine& m) {
       // Uses the kSingleKeyPressLoop loop count instead of a plain number, so that value must
       // round-trip as well.
       m.StoreMacro(4, Macro(0x000011, u"Just A", kSingleKeyPressLoop, {Press(0x41)}));
       // The same id 0x22 goes on buttons 6 and 5; the second write stores the same record again.
       // After import both buttons must still share one new id, as checked further down.
       m.StoreMacro(6, Macro(0x000022, u"Twice", 2, {Press(0xA2), Press(0x70), Release(0x70), Release(0xA2)}));
       m.StoreMacro(5, Macro(0x000022, u"Twice", 2, {Press(0xA2), Press(0x70), Release(0x70), Release(0xA2)}));
     }},
    {"software actions",
     [](Machine& m) {
       auto& run = m.settings.model.buttons[4];
       run.kind = kKindSoftwareAction;
       // Worked out: (0xD0 + 4) << 16 | 6 is 0x00D40006, and the folder action below is (0xF0 + 1)
       // << 16 | 6 = 0x00F10006.
       run.actionCode = ((0xD0u + 4) << 16) | 6;
       run.actionTarget = run.label = u"C:\\Tools\\calc.exe";
       auto& folder = m.settings.model.buttons[1];
       folder.kind = kKindSoftwareAction;
       folder.actionCode = ((0xF0u + 1) << 16) | 6;
       // A target with accented letters checks that UTF-16 text survives the trip through JSON.
       folder.actionTarget = folder.label = u"D:\\Fotos \u00e9t\u00e9";
     }},
    {"fixed functions, one without device code, a label of the user's language",
     [](Machine& m) {
       // Stumm is not kLanguage's text for Mute, so a label that differs from the language table
       // must be carried, not rebuilt.
       m.settings.model.buttons[5].kind = kKindMute;
       m.settings.model.buttons[5].label = u"Stumm";
       m.settings.model.buttons[6].kind = kKindDisabled;
       m.settings.model.buttons[6].label = u"Disable";
     }},
    {"sensitivity, rate, lighting, pointer, name and program",
     [](Machine& m) {
       auto& s = m.settings.model;
       // A zero third level is part of the edit, so an unused sensitivity slot must travel as
       // zero.
       s.dpiLevels = {250, 1500, 0};
       s.reportRate = 8;
       s.ledCustomColor = 0x0033CCAA;
       s.ledPresetColor = 0x00FF0000;
       s.ledUseCustom = 0;
       s.ledPresetIndex = 25;
       s.ledMode = 2;
       s.ledBrightness = 0;
       s.ledSpeed = 5;
       s.pointerPrecision = 1;
       s.pointerSpeed = 20;
       // The last character lies outside the Basic Multilingual Plane, so a surrogate pair must
       // survive the UTF-16 to UTF-8 conversion both ways.
       s.profileName = u"Z\u00fcrich \U0001F5B1";
       m.settings.Current().programPath = u"excel.exe";
       m.settings.Current().autoSwitch = 1;
     }},
    {"lighting off", [](Machine& m) { m.settings.model.ledMode = 0; }},
};

class ProfileDocumentEdits : public ::testing::TestWithParam<Edit> {};

// Export, import onto another Profile of another machine, export again: the two documents are the same,
// and every field the document covers holds the same bytes; the landing Profile's other bytes stay.
TEST_P(ProfileDocumentEdits, TravelsWhole) {
  // Source on Profile 0; the landing machine uses Profile 2, so import must write the current
  // entry rather than a fixed index.
  Machine from(0);
  GetParam().apply(from);
  const std::string document = from.ExportText();
  ASSERT_FALSE(document.empty());

  Machine to(2);
  // Bytes the document does not cover, and a macro already stored where the first new id would go.
  for (auto& b : to.settings.model.buttons) b.reservedTail[7] = 0x77, b.macroChoice = 0;
  to.settings.trailingByte = 0x33;
  // Worked example: the seed is 0x100 and FreshMacroId(0x100) would first try 0x101, which this
  // resident record holds, so import must skip it and keep the resident's events.
  const MacroRecord resident = Macro(0x000101, u"Resident", 1, {Press(0x42), Release(0x42)});
  ASSERT_TRUE(to.macros.WriteMacro(resident));
  // Snapshot taken after the landing bytes are set and before import, so the expectations below
  // can take the bytes import must keep.
  const auto before = to.settings.model;

  ASSERT_EQ(to.Import(document, 0x100), std::nullopt);
  // The second export must equal the first text byte for byte, so the writer's field order and
  // number formatting must be fixed.
  EXPECT_EQ(to.ExportText(), document);

  const auto& a = from.settings.model;
  const auto& b = to.settings.model;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    SCOPED_TRACE(i);
    // Start from the source button, then keep the landing Profile's bytes the document does not
    // carry.
    ButtonAssignment expected = a.buttons[i];
    expected.macroChoice = before.buttons[i].macroChoice;
    expected.reservedTail = before.buttons[i].reservedTail;
    if (a.buttons[i].kind != kKindCombination && a.buttons[i].kind != kKindSoftwareAction) {
      // Parameters of other kinds are left as the landing Profile had them, as the button page does.
      expected.comboModifiers = before.buttons[i].comboModifiers;
      expected.comboCode = before.buttons[i].comboCode;
      expected.actionCode = before.buttons[i].actionCode;
      expected.actionTarget = before.buttons[i].actionTarget;
    }
    EXPECT_EQ(b.buttons[i], expected);
    const std::uint32_t fromId = from.settings.Current().macroIds[i];
    const std::uint32_t toId = to.settings.Current().macroIds[i];
    // Only presence is compared here; the ids themselves may differ, since import gives copies
    // fresh ids.
    EXPECT_EQ(toId != 0, fromId != 0);
    if (fromId == 0) continue;
    EXPECT_NE(toId, resident.macroId);
    const auto original = from.macros.ReadMacro(fromId);
    const auto copy = to.macros.ReadMacro(toId);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->macroId, toId);
    EXPECT_EQ(copy->name, original->name);
    EXPECT_EQ(copy->loopCount, original->loopCount);
    EXPECT_EQ(copy->events, original->events);
    // Each earlier button with the same source id must map to the same new id, so a shared macro
    // is not stored twice.
    for (std::size_t j = 0; j < i; ++j) {  // one macro on two buttons stays one macro
      if (from.settings.Current().macroIds[j] == fromId) {
        EXPECT_EQ(to.settings.Current().macroIds[j], toId);
      }
    }
  }
  EXPECT_EQ(to.macros.ReadMacro(resident.macroId)->events, resident.events);
  // From layout::kDpiLevels to the end, the encoded images must match exactly; bytes before that
  // offset are compared field by field in the loop above.
  const Bytes imageA = EncodeSettingsModel(a), imageB = EncodeSettingsModel(b);
  EXPECT_EQ(Bytes(imageA.begin() + layout::kDpiLevels, imageA.end()), Bytes(imageB.begin() + layout::kDpiLevels, imageB.end()));
  // trailingByte is outside the model and the document, so the landing machine's 0x33 stays
  // instead of the source's 0x5A.
  EXPECT_EQ(to.settings.trailingByte, 0x33);
  EXPECT_EQ(to.settings.Current().programPath, from.settings.Current().programPath);
  EXPECT_EQ(to.settings.Current().autoSwitch, from.settings.Current().autoSwitch);

  // Onto its own Profile, the document gives back the very same image.
  Machine again(0);
  // Same edit on a fresh machine, so importing its own export must leave the encoded image
  // unchanged, macro ids included.
  GetParam().apply(again);
  const Bytes image = EncodeSettingsModel(again.settings.model);
  ASSERT_EQ(again.Import(document), std::nullopt);
  EXPECT_EQ(EncodeSettingsModel(again.settings.model), image);
}

// Test names are built from the index because the edit descriptions contain spaces, which gtest
// does not accept in parameter names.
INSTANTIATE_TEST_SUITE_P(Edits, ProfileDocumentEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return "edit" + std::to_string(info.index); });

// Written as a user might: mixed letter case in function and modifier names, a key given as
// "0x41", an optional control name, one label, and no sensitivity or pointer sections.
constexpr const char* kHandWritten = R"({
  "format": "Kelvo Tarn profile",
  "version": 1,
  "name": "Office",
  "buttons": [
    {"function": "left click"},
    {"function": "Right Click"},
    {"function": "combination", "combination": {"modifiers": ["ctrl", "Alt"], "key": "delete"}},
    {"control": "back button", "function": "macro",
     "macro": {"name": "Sig", "loops": 2, "events": [{"press": "S"}, {"delay": 30}, {"release": "S"}, {"press": "0x41"}]}},
    {"function": "software action", "action": {"type": "open folder", "target": "C:\\Users"}},
    {"function": "volume up", "label": "Louder"},
    {"function": "sensitivity cycle"}
  ],
  "reportRate": 500,
  "lighting": {"mode": 1, "customColor": "#102030"}
})";

TEST(ProfileDocument, HandWrittenDocumentFillsWhatItGivesAndKeepsTheRest) {
  Machine m;
  // A non-factory pointer speed, so the test can see that an omitted section keeps the Profile's
  // value rather than resetting it.
  m.settings.model.pointerSpeed = 7;
  ASSERT_EQ(m.Import(kHandWritten), std::nullopt);
  const auto& s = m.settings.model;
  EXPECT_EQ(s.profileName, u"Office");
  // No label in the document, so the label comes from kLanguage's text for left click.
  EXPECT_EQ(s.buttons[0].label, u"Left click");
  EXPECT_EQ(s.buttons[1].kind, kKindRightClick);
  EXPECT_EQ(s.buttons[2].kind, kKindCombination);
  EXPECT_EQ(s.buttons[2].comboModifiers, 0x2E05u);  // Ctrl | Alt, Delete
  EXPECT_EQ(s.buttons[2].comboCode, 0x004C0500u);
  EXPECT_EQ(s.buttons[2].label, u"Ctrl + Alt + Delete");
  EXPECT_EQ(s.buttons[3].label, u"Sig");
  const auto macro = m.macros.ReadMacro(m.settings.Current().macroIds[3]);
  ASSERT_TRUE(macro);
  EXPECT_EQ(macro->loopCount, 2u);
  EXPECT_EQ(macro->events, (std::vector<MacroEvent>{Press(0x53), Delay(30), Release(0x53), Press(0x41)}));
  // An open folder action becomes action code 0x00F40006 and its target becomes the label.
  EXPECT_EQ(s.buttons[4].actionCode, 0x00F40006u);
  EXPECT_EQ(s.buttons[4].label, u"C:\\Users");
  EXPECT_EQ(s.buttons[5].label, u"Louder");
  EXPECT_EQ(s.buttons[6].kind, kKindSensitivityCycle);
  // Sensitivity cycle has no text in kLanguage, so the label falls back to the function's own
  // name.
  EXPECT_EQ(s.buttons[6].label, u"sensitivity cycle");  // no text in the language: the function's name
  // reportRate holds a code, not a rate: 500 in the document is stored as 2.
  EXPECT_EQ(s.reportRate, 2u);
  EXPECT_EQ(s.ledMode, 1u);
  // Worked example: "#102030" becomes 0x00302010, so the first pair of digits lands in the lowest
  // byte.
  EXPECT_EQ(s.ledCustomColor, 0x00302010u);
  EXPECT_EQ(s.dpiLevels, (std::array<std::uint32_t, 3>{500, 1000, 2000}));  // left out: kept
  EXPECT_EQ(s.pointerSpeed, 7u);
  // Only the macro button gets an id; every other slot of the current entry stays 0.
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (i != 3) {
      EXPECT_EQ(m.settings.Current().macroIds[i], 0u);
    }
  }
}

// A valid document with one field replaced; `patch` is applied with JSON merge-patch semantics or, for
// whole-text cases, replaces the document.
struct Bad {
  const char* what;
  std::function<std::string()> document;
  // The exact error path the reader must report; empty when the text is not JSON, since no field
  // exists yet.
  const char* field;
  // A substring the error message must contain, so the rest of the wording may change.
  const char* message;
};

// Parses the hand-written document, applies the change and dumps it compact; the text differs from
// kHandWritten but everything except the change is valid.
std::string Patched(const std::function<void(json&)>& change) {
  json doc = json::parse(kHandWritten);
  change(doc);
  return doc.dump();
}

// 400 events, each one valid on its own, so only the total size can make the reader refuse it.
std::string LongMacro() {
  return Patched([](json& d) {
    json events = json::array();
    for (int i = 0; i < 200; ++i) events.push_back({{"press", "A"}}), events.push_back({{"release", "A"}});
    d["buttons"][3]["macro"]["events"] = events;
  });
}

// Each entry breaks one thing in an otherwise valid document; the first two replace the whole
// text.
const Bad kBadDocuments[] = {
    {"not JSON", [] { return std::string("{\"format\": "); }, "", "not JSON"},
    {"a list", [] { return std::string("[1, 2]"); }, "format", "not a profile document"},
    {"another format", [] { return Patched([](json& d) { d["format"] = "Other mouse"; }); }, "format", "not a profile"},
    {"newer version", [] { return Patched([](json& d) { d["version"] = 2; }); }, "version", "newer"},
    {"version as text", [] { return Patched([](json& d) { d["version"] = "1"; }); }, "version", "whole number"},
    {"six buttons", [] { return Patched([](json& d) { d["buttons"].erase(6); }); }, "buttons", "7 controls"},
    {"unknown function", [] { return Patched([](json& d) { d["buttons"][5]["function"] = "teleport"; }); },
     "buttons[5].function", "\"teleport\" is no function"},
    {"control in the wrong place", [] { return Patched([](json& d) { d["buttons"][1]["control"] = "wheel up"; }); },
     "buttons[1].control", "right button"},
    {"no left click", [] { return Patched([](json& d) { d["buttons"][0]["function"] = "copy"; }); }, "buttons",
     "left click"},
    {"unknown key", [] { return Patched([](json& d) { d["buttons"][2]["combination"]["key"] = "Hyper"; }); },
     "buttons[2].combination.key", "\"Hyper\" is no key name"},
    {"unknown modifier", [] { return Patched([](json& d) { d["buttons"][2]["combination"]["modifiers"][0] = "Meta"; }); },
     "buttons[2].combination.modifiers[0]", "Ctrl, Shift, Alt or Win"},
    {"code against keys", [] { return Patched([](json& d) { d["buttons"][2]["combination"]["code"] = "0x00040100"; }); },
     "buttons[2].combination.code", "does not match"},
    {"empty combination",
     [] { return Patched([](json& d) { d["buttons"][2]["combination"] = {{"modifiers", json::array()}}; }); },
     "buttons[2].combination", "neither"},
    {"unknown key in a macro",
     [] { return Patched([](json& d) { d["buttons"][3]["macro"]["events"][2] = {{"release", "Shift-Lock"}}; }); },
     "buttons[3].macro.events[2].release", "no key name"},
    {"odd macro event", [] { return Patched([](json& d) { d["buttons"][3]["macro"]["events"][1] = {{"wait", 5}}; }); },
     "buttons[3].macro.events[1]", "must be one of"},
    {"pause too long", [] { return Patched([](json& d) { d["buttons"][3]["macro"]["events"][1] = {{"delay", 400000}}; }); },
     "buttons[3].macro.events[1].delay", "out of range"},
    {"loop count 0", [] { return Patched([](json& d) { d["buttons"][3]["macro"]["loops"] = 0; }); },
     "buttons[3].macro.loops", "out of range"},
    {"macro name too long",
     [] { return Patched([](json& d) { d["buttons"][3]["macro"]["name"] = "twenty characters ok"; }); },
     "buttons[3].macro.name", "longer than 19"},
    {"macro too long for the mouse", LongMacro, "buttons[3].macro.events", "too long for the mouse"},
    {"empty macro", [] { return Patched([](json& d) { d["buttons"][3]["macro"]["events"] = json::array(); }); },
     "buttons[3].macro.events", "at least one event"},
    {"unknown action", [] { return Patched([](json& d) { d["buttons"][4]["action"]["type"] = "format disk"; }); },
     "buttons[4].action.type", "play sound"},
    {"label too long", [] { return Patched([](json& d) { d["buttons"][5]["label"] = std::string(260, 'x'); }); },
     "buttons[5].label", "longer than 259"},
    {"sensitivity 1234", [] { return Patched([](json& d) { d["sensitivity"] = {{"levels", {500, 1234, 0}}}; }); },
     "sensitivity.levels[1]", "must be 0, 250"},
    {"negative sensitivity", [] { return Patched([](json& d) { d["sensitivity"] = {{"levels", {-500, 1000, 0}}}; }); },
     "sensitivity.levels[0]", "must be 0, 250"},
    {"report rate 300", [] { return Patched([](json& d) { d["reportRate"] = 300; }); }, "reportRate", "125, 500 or 1000"},
    {"lighting mode 9", [] { return Patched([](json& d) { d["lighting"]["mode"] = 9; }); }, "lighting.mode",
     "out of range (0 to 4)"},
    {"colour by name", [] { return Patched([](json& d) { d["lighting"]["customColor"] = "red"; }); },
     "lighting.customColor", "#RRGGBB"},
    {"pointer speed 0", [] { return Patched([](json& d) { d["pointer"] = {{"speed", 0}}; }); }, "pointer.speed",
     "out of range"},
    {"precision as number", [] { return Patched([](json& d) { d["pointer"] = {{"enhancedPrecision", 1}}; }); },
     "pointer.enhancedPrecision", "true or false"},
};

class ProfileDocumentBadInput : public ::testing::TestWithParam<Bad> {};

// Every bad document names its field, and the settings and the macro store stay as they were.
TEST_P(ProfileDocumentBadInput, NamesTheFieldAndChangesNothing) {
  // A fresh Machine has no macro key, so any macro written before the refusal would show up in the
  // last check.
  Machine m;
  // Both the model and the Profile table are copied before import, so a partial write to either
  // fails the test.
  const auto model = m.settings.model;
  const auto table = m.settings.profiles;
  const auto error = m.Import(GetParam().document());
  ASSERT_TRUE(error) << GetParam().what;
  EXPECT_EQ(error->field, GetParam().field) << error->Text();
  EXPECT_NE(error->message.find(GetParam().message), std::string::npos) << error->Text();
  EXPECT_EQ(m.settings.model, model);
  EXPECT_EQ(m.settings.profiles, table);
  EXPECT_FALSE(m.registry.KeyExists(kMacroKeyPath));
}

INSTANTIATE_TEST_SUITE_P(Documents, ProfileDocumentBadInput, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return "bad" + std::to_string(info.index); });

// Machine on Profile 2 while the table's entry at index 3 is bound to game.exe; the message counts
// Profiles from 1, so it names Profile 4.
TEST(ProfileDocument, RefusesAProgramAnotherProfileIsBoundTo) {
  Machine m(1);
  m.settings.profiles.entries[3].programPath = u"game.exe";
  const auto table = m.settings.profiles;
  // Windows ignores the letter case of a file name: GAME.EXE is the same program.
  const auto error = m.Import(Patched([](json& d) { d["program"] = "GAME.EXE"; }));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Text(), "program: GAME.EXE is bound to Profile 4");
  // The refused import also leaves no macro key, although the hand-written document carries a
  // macro.
  EXPECT_EQ(m.settings.profiles, table);
  EXPECT_FALSE(m.registry.KeyExists(kMacroKeyPath));
}

TEST(ProfileDocument, AMacroThatCannotBeStoredLeavesEverythingAsItWas) {
  Machine m;
  const auto model = m.settings.model;
  // Every registry write now fails, so storing the hand-written document's macro must fail.
  m.registry.RefuseWrites(true);
  const auto error = m.Import(kHandWritten);
  ASSERT_TRUE(error);
  // The error names the macro's field, and the model and all macroIds stay as before, so nothing
  // else is applied when a macro cannot be stored.
  EXPECT_EQ(error->field, "buttons[3].macro");
  EXPECT_EQ(m.settings.model, model);
  EXPECT_EQ(m.settings.Current().macroIds, (std::array<std::uint32_t, 7>{}));
}

TEST(ProfileDocument, ExportNamesWhatItCannotWrite) {
  struct Case {
    const char* what;
    std::function<void(Machine&)> apply;
    const char* error;
  };
  // Each case makes one thing in the settings or store impossible to write and gives the full
  // error text expected.
  const Case cases[] = {
      {"macro missing from the store",
       [](Machine& m) {
         m.settings.model.buttons[3].kind = kKindMacro;
         // No record with id 0x1234 is stored; the error shows the id as six hex digits, 0x001234.
         m.settings.Current().macroIds[3] = 0x1234;
       },
       "buttons[3].macro: the macro 0x001234 the button plays cannot be read"},
      {"macro with a foreign event",
       [](Machine& m) {
         // An event with kind 0x55, which the writer must refuse and name by its index 1.
         MacroRecord r = Macro(0x99, u"Odd", 1, {Press(0x41), MacroEvent{0x55, 1}});
         m.StoreMacro(3, r);
       },
       "buttons[3].macro.events[1]: event kind 0x55 is unknown"},
      {"no kind", [](Machine& m) { m.settings.model.buttons[6].kind = 3; }, "buttons[6].function: kind 3 is no function"},
      {"rate code", [](Machine& m) { m.settings.model.reportRate = 4; }, "reportRate: code 4 is unknown"},
  };
  // A fresh Machine per case, so one broken field cannot hide another.
  for (const auto& c : cases) {
    Machine m;
    c.apply(m);
    const auto out = m.Export();
    ASSERT_TRUE(std::holds_alternative<DocumentError>(out)) << c.what;
    EXPECT_EQ(std::get<DocumentError>(out).Text(), c.error);
  }
}

TEST(ProfileDocument, FreshMacroIdsSkipTakenOnesAndZero) {
  // The search starts after the seed: with nothing taken, 0x41 gives 0x42; with all ids up to 0x50
  // taken, it gives 0x51.
  EXPECT_EQ(FreshMacroId(0x41, [](std::uint32_t) { return false; }), 0x42u);
  EXPECT_EQ(FreshMacroId(0x41, [](std::uint32_t id) { return id <= 0x50; }), 0x51u);
  // Wraps past the largest id to 1, never to 0.
  EXPECT_EQ(FreshMacroId(0xFFFFFE, [](std::uint32_t id) { return id == 0xFFFFFF; }), 1u);
  // With every id taken the search ends with nullopt rather than looping forever.
  EXPECT_EQ(FreshMacroId(7, [](std::uint32_t) { return true; }), std::nullopt);
}

// ---- the tray's export and import ----

struct TrayTransfer : ::testing::Test {
  // On Profile 1, the second entry, so the import check can see that only the current entry gets
  // the new macro id.
  Machine machine{1};
  tarn::testing::MemoryFiles files;
  tarn::testing::ScriptedDialogs dialogs;
  // The clock's tick seeds fresh macro ids: at 0x500 the imported macro gets 0x501.
  FakeClock clock{0x500};
  // The choosers counted as open, as the session counts them.
  ModalCount modal;
  // Wraps the scripted dialogs so each chooser counts as open while it runs; modal.Open() must be
  // false once transfers return.
  CountedDialogs counted{dialogs, modal};
  ProfileTransfer transfer{machine.settings, machine.macros, files, counted, kLanguage, machine.layout, clock};

  // C:\Docs exists in the in-memory files; folders not added here, such as C:\Nowhere, cannot take
  // a written file.
  void SetUp() override { files.folders.insert(u"C:\\Docs"); }
  std::string FileText(const std::u16string& path) {
    // files.at throws if the path was never written, which fails the test.
    const Bytes& b = files.files.at(path);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(TrayTransfer, ExportWritesTheCurrentProfileWithTheNameBeingTyped) {
  machine.StoreMacro(3, Macro(0x77, u"Hi", 1, {Press(0x48), Release(0x48)}));
  dialogs.saveFiles.push_back(u"C:\\Docs\\mine.json");
  // The name being typed is used instead of the model's; ':' and '?' become '_' in the suggested
  // file name.
  ASSERT_TRUE(transfer.ExportProfile(u"Edited: name?"));
  EXPECT_EQ(dialogs.fileChoosers.at(0).initialName, u"Edited_ name_.json");
  EXPECT_EQ(dialogs.fileChoosers.at(0).defaultExtension, u"json");
  const json doc = json::parse(FileText(u"C:\\Docs\\mine.json"));
  EXPECT_EQ(doc["name"], "Edited: name?");
  EXPECT_EQ(doc["buttons"][3]["macro"]["name"], "Hi");
  EXPECT_TRUE(machine.settings.model.profileName.empty());  // the model changes only with Apply

  // Cancelled: nothing written, nothing said. A folder that cannot take the file: said, with the path.
  EXPECT_FALSE(transfer.ExportProfile(u"x"));
  // C:\Nowhere is not a folder in the in-memory files, so the write fails and one info box names
  // the path.
  dialogs.saveFiles.push_back(u"C:\\Nowhere\\x.json");
  EXPECT_FALSE(transfer.ExportProfile(u"x"));
  ASSERT_EQ(dialogs.infoBoxes.size(), 1u);
  EXPECT_EQ(dialogs.infoBoxes[0], u"The profile could not be exported.\nC:\\Nowhere\\x.json: cannot be written");
  EXPECT_FALSE(modal.Open());
}

TEST_F(TrayTransfer, ImportChangesTheCurrentProfileOrSaysWhyNot) {
  // The bad file has a report rate of 300; the reader refuses it, so the model must stay as
  // before.
  files.files[u"C:\\Docs\\bad.json"] = [] {
    const std::string text = Patched([](json& d) { d["reportRate"] = 300; });
    return Bytes(text.begin(), text.end());
  }();
  files.files[u"C:\\Docs\\good.json"] = Bytes(kHandWritten, kHandWritten + std::strlen(kHandWritten));
  const auto before = machine.settings.model;

  dialogs.files.push_back(u"C:\\Docs\\bad.json");
  EXPECT_FALSE(transfer.ImportProfile());
  ASSERT_EQ(dialogs.infoBoxes.size(), 1u);
  EXPECT_EQ(dialogs.infoBoxes[0], u"The profile could not be imported.\nreportRate: must be 125, 500 or 1000");
  EXPECT_EQ(machine.settings.model, before);

  // A chosen file that does not exist is reported with its path, like an unwritable one on export.
  dialogs.files.push_back(u"C:\\Docs\\missing.json");
  EXPECT_FALSE(transfer.ImportProfile());
  EXPECT_EQ(dialogs.infoBoxes.back(), u"The profile could not be imported.\nC:\\Docs\\missing.json: cannot be read");

  dialogs.files.push_back(u"C:\\Docs\\good.json");
  ASSERT_TRUE(transfer.ImportProfile());
  // Success adds no info box: the count stays at the two failures before it.
  EXPECT_EQ(dialogs.infoBoxes.size(), 2u);
  EXPECT_EQ(machine.settings.model.profileName, u"Office");
  // The macro got an id near the clock's tick, in the current Profile's entry only.
  EXPECT_EQ(machine.settings.profiles.entries[1].macroIds[3], 0x501u);
  EXPECT_EQ(machine.settings.profiles.entries[0].macroIds, (std::array<std::uint32_t, 7>{}));
  EXPECT_EQ(dialogs.fileChoosers.back().filter, u"Profile (*.json)|*.json|All files (*.*)|*.*|");
}

// The choosers open in Documents, never where Windows would put them (the program's folder under Program
// Files); after a choice, in the folder the user chose from, cancelled or not.
TEST_F(TrayTransfer, ChoosersStartInDocumentsThenWhereTheUserWasLast) {
  // D:\Backup is made a folder so the first export can be written there.
  files.folders.insert(u"D:\\Backup");
  dialogs.saveFiles.push_back(u"D:\\Backup\\one.json");
  ASSERT_TRUE(transfer.ExportProfile(u"one"));
  EXPECT_FALSE(transfer.ImportProfile());  // cancelled
  dialogs.files.push_back(u"C:\\Docs\\missing.json");
  EXPECT_FALSE(transfer.ImportProfile());  // chosen, then not readable: still the folder last used
  dialogs.saveFiles.push_back(u"C:\\Docs\\two.json");
  ASSERT_TRUE(transfer.ExportProfile(u"two"));
  // The first chooser has no folder yet; after the export to D:\Backup both imports start there.
  // The unreadable file chosen in C:\Docs then moves the last export to C:\Docs.
  const std::vector<std::u16string> expected = {u"", u"D:\\Backup", u"D:\\Backup", u"C:\\Docs"};
  ASSERT_EQ(dialogs.fileChoosers.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dialogs.fileChoosers[i].initialFolder, expected[i]) << i;
    // Every chooser, whatever its folder, is asked to start in Documents.
    EXPECT_TRUE(dialogs.fileChoosers[i].startInDocuments) << i;
  }
}

TEST(TrayTransferTexts, LanguageTextsWithEnglishFallBacks) {
  // An empty language table falls back to the English texts, which end with an ellipsis character.
  EXPECT_EQ(TransferText(LanguageTable{}, "str_export_profile"), u"Export profile\u2026");
  EXPECT_EQ(TransferText(LanguageTable{}, "str_import_profile"), u"Import profile\u2026");
  const std::map<std::string, std::u16string> texts{{"str_import_profile", u"Profil importieren\u2026"},
                                                    {"str_export_profile", u"Profil exportieren\u2026"}};
  const auto german = LanguageTable::FromMap(texts);
  EXPECT_EQ(TransferText(german, "str_import_profile"), u"Profil importieren\u2026");
}

// ---- tarnctl ----

using TarnctlTransfer = tarn::testing::TarnctlFiles;
using tarn::testing::Tarnctl;

// TarnctlFiles gives a scratch dir, File for paths under it, and Write and Read for their bytes.
TEST_F(TarnctlTransfer, ExportImportGivesBackTheFileAndItsMacros) {
  // A Profile 2 with a macro on the back button, as the program leaves it.
  Machine m(1);
  const MacroRecord macro = Macro(0x00c0ffee, u"Copy line", 1, {Press(0x24), Press(0xA0), Press(0x23), Release(0xA0)});
  m.StoreMacro(3, macro);
  Combination(m.settings.model.buttons[2], 0x4101, 0x00040100, u"Ctrl + A");
  std::filesystem::create_directories(dir / "macros");
  // The macros directory holds one file per record, named by its id in hex.
  Write(File("macros/00c0ffee"), EncodeMacroRecord(macro));
  Write(File("ConfigInfo.bin"), EncodeProfileTable(m.settings.profiles));
  Bytes file = EncodeSettingsModel(m.settings.model);
  // The Profile file is the encoded model plus one trailing byte, 0x5A as Machine sets it.
  file.push_back(0x5A);
  Write(File("Profile2.cfg"), file);

  // Export needs the table for the Profile's macro ids and the macros directory for the records;
  // the document is written to standard output.
  const auto exported = Tarnctl("profile export " + File("Profile2.cfg") + " --table " + File("ConfigInfo.bin") +
                                " --macros " + File("macros"));
  ASSERT_EQ(exported.exitCode, 0) << exported.out;
  EXPECT_EQ(json::parse(exported.out)["buttons"][3]["macro"]["name"], "Copy line");
  std::ofstream(File("p.json")) << exported.out;

  // Into the same Profile of a copy: the same bytes, one more macro record, the table pointing at it.
  std::filesystem::copy_file(File("Profile2.cfg"), File("copy.cfg"));
  // --profile 2 counts from 1, so the macro id lands in table entry 1, as read back below.
  const auto imported = Tarnctl("profile import " + File("p.json") + " " + File("copy.cfg") + " --table " +
                                File("ConfigInfo.bin") + " --profile 2 --macros " + File("macros"));
  ASSERT_EQ(imported.exitCode, 0) << imported.out;
  // The Profile file ends up byte for byte as it was, while the macro gets a new record with a
  // fresh id and the old record stays unchanged.
  EXPECT_EQ(Read(File("copy.cfg")), file);
  const ProfileTable table = DecodeProfileTable(Read(File("ConfigInfo.bin")));
  const std::uint32_t id = table.entries[1].macroIds[3];
  EXPECT_NE(id, 0x00c0ffeeu);
  EXPECT_EQ(Read(File("macros/00c0ffee")), EncodeMacroRecord(macro));
  const auto copy = DecodeMacroRecord(Read(File("macros/" + ToUtf8(MacroSubKeyName(id)))));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->events, macro.events);

  // The factory Profile needs no table: a new file from the document equals the one it came from.
  ASSERT_EQ(Tarnctl("profile new " + File("factory.cfg")).exitCode, 0);
  // A factory Profile has no macros, so export and import need neither --table nor --macros.
  const auto factory = Tarnctl("profile export " + File("factory.cfg"));
  ASSERT_EQ(factory.exitCode, 0) << factory.out;
  std::ofstream(File("factory.json")) << factory.out;
  ASSERT_EQ(Tarnctl("profile import " + File("factory.json") + " " + File("new.cfg")).exitCode, 0);
  EXPECT_EQ(Read(File("new.cfg")), Read(File("factory.cfg")));
}

// Exit code 1 is a refused file or document, 2 a command line that does not fit the usage.
TEST_F(TarnctlTransfer, RefusedInputWritesNothing) {
  ASSERT_EQ(Tarnctl("profile new " + File("p.cfg")).exitCode, 0);
  const Bytes before = Read(File("p.cfg"));
  std::ofstream(File("bad.json")) << Patched([](json& d) { d["lighting"]["mode"] = 9; });
  // The hand-written document has a macro, so importing it without --macros must be refused.
  std::ofstream(File("macro.json")) << kHandWritten;
  std::ofstream(File("notjson.json")) << "hello";
  // One hundred bytes of 1 are not a profile file, for import and export alike.
  Write(File("notprofile.cfg"), Bytes(100, 1));
  struct Case {
    std::string args;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {"profile import " + File("bad.json") + " " + File("p.cfg"), 1, "lighting.mode: out of range (0 to 4)"},
      {"profile import " + File("notjson.json") + " " + File("p.cfg"), 1, "not a profile document"},
      {"profile import " + File("macro.json") + " " + File("p.cfg"), 1, "give --macros DIR"},
      {"profile import " + File("macro.json") + " " + File("notprofile.cfg"), 1, "not a profile file"},
      {"profile import " + File("missing.json") + " " + File("p.cfg"), 1, "cannot open"},
      {"profile import " + File("bad.json"), 2, "usage"},
      {"profile export " + File("notprofile.cfg"), 1, "not a profile file"},
      {"profile export " + File("p.cfg") + " --profile 6", 2, "usage"},
  };
  for (const auto& c : cases) {
    const auto run = Tarnctl(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  // After all the refused runs, both files still hold their earlier bytes.
  EXPECT_EQ(Read(File("p.cfg")), before);
  EXPECT_EQ(Read(File("notprofile.cfg")), Bytes(100, 1));
}

}  // namespace
