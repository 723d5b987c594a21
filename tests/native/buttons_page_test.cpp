// The button page's logic without its window: the left-click guard, the function menu's groups and macro
// items, software actions, the combination key and the hover link.

#include <gtest/gtest.h>

#include "core/app/modal_count.h"
#include "core/buttons/button_page.h"
#include "core/buttons/combo_key.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"
#include "native/scripted_dialogs.h"
#include "shared/recording_debug_output.h"
#include "shared/us_keyboard_layout.h"

namespace {

// Each key's text is its own name without the first four characters, so labels such as "copy" and
// "scrollup" come straight from the key names. The left-click box gets a real sentence, and the
// advanced text is longer than the 39 units a menu item holds.
tarn::LanguageTable Language() {
  std::map<std::string, std::u16string> texts;
  for (auto key : tarn::kLanguageKeys) texts[std::string(key)] = tarn::Widen(key.substr(4));  // "str_copy" -> "copy"
  texts["str_msg1"] = u"One button must keep the left click.";
  texts["str_advance"] = u"An advanced text that is longer than thirty-nine units";
  return tarn::LanguageTable::FromMap(texts);
}

// A one-row macro that presses a single key, under the given name and id, encoded as the store
// writes it. The build is dereferenced without a check.
tarn::Bytes MacroRecord(std::uint32_t id, std::u16string name) {
  tarn::EventListModel list;
  list.rows.push_back(tarn::MakeKeyRow(tarn::kEventListPress, 0x41));
  return tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(list, u"1", {std::move(name), id}));
}

class ButtonPageTest : public ::testing::Test {
 protected:
  // The defaults give control 0 the left click (kind 1). Profile 1 is current, so
  // settings.Current() is that entry.
  ButtonPageTest() {
    tarn::LoadDefaults(settings.model, language);
    settings.currentProfile = 1;
  }
  // Macro i gets id i*16, so two macros are ids 16 and 32, and three add 48.
  void StoreMacros(int count) {
    for (int i = 1; i <= count; ++i) macros.WriteMacro(MacroRecord(std::uint32_t(i * 16), u"Macro " + tarn::Widen(std::to_string(i))));
  }
  // Opening the menu makes the control current. The choice returns the control it changed, or
  // nullopt when it was refused or no control was current.
  std::optional<int> Choose(int control, std::uint32_t item, std::uint32_t group) {
    page.OpenMenu(control);
    return page.ApplyMenuChoice(item, group);
  }
  tarn::ButtonAssignment& Button(int i) { return settings.model.buttons[std::size_t(i)]; }

  tarn::LanguageTable language = Language();
  tarn::SettingsState settings;
  tarn::MemoryRegistry registry;
  tarn::RecordingDebugOutput debug;
  tarn::MacroStore macros{registry, debug};
  tarn::UsKeyboardLayout layout;
  tarn::testing::ScriptedDialogs dialogs;
  // Every box and chooser is counted as open, as the session counts them.
  tarn::ModalCount modal;
  // The page reaches the scripted dialogs only through this wrapper, so the modal count rises and
  // falls around every box and chooser it shows.
  tarn::CountedDialogs counted{dialogs, modal};
  tarn::ButtonPage page{settings, language, layout, macros, counted};
};

// Control 0 cannot give up the left click while it is the only holder: the box appears and kind 1
// stays. Once control 1 also holds kind 1, control 0 is free and control 1 becomes the guarded
// one.
TEST_F(ButtonPageTest, LeftClickGuard) {
  EXPECT_EQ(Choose(0, 65, 20), std::nullopt);
  EXPECT_EQ(dialogs.infoBoxes, (std::vector<std::u16string>{u"One button must keep the left click."}));
  EXPECT_EQ(dialogs.infoModes[0], tarn::InfoBoxMode::OkOnly);
  EXPECT_EQ(Button(0).kind, 1u);
  EXPECT_EQ(Choose(0, 1, 18), 0) << "choosing left click again is accepted";
  EXPECT_EQ(page.currentButton(), -1);

  EXPECT_EQ(Choose(1, 1, 18), 1);
  EXPECT_EQ(Choose(0, 65, 20), 0) << "control 1 holds the left click now";
  EXPECT_EQ(Button(0).kind, 65u);
  EXPECT_EQ(Choose(1, 2, 18), std::nullopt);
  EXPECT_EQ(Button(1).kind, 1u);
  EXPECT_EQ(Choose(3, 32, 21), 3) << "other controls are free";
}

// Item 65 in group 20 and item 11 in its own group 11 both become the button's kind. The label is
// the item's text.
TEST_F(ButtonPageTest, FunctionGroupsAndSingleItems) {
  EXPECT_EQ(Choose(5, 65, 20), 5);
  EXPECT_EQ(Button(5).kind, 65u);
  EXPECT_EQ(Button(5).label, u"copy");
  EXPECT_EQ(Choose(5, 11, 11), 5);
  EXPECT_EQ(Button(5).kind, 11u);
  EXPECT_EQ(Button(5).label, u"scrollup");
  EXPECT_EQ(Choose(6, 122, 120), 6);
  EXPECT_EQ(Button(6).label, u"win8_start");
  EXPECT_EQ(Choose(4, 116, 119), 4);
  EXPECT_EQ(Button(4).kind, 116u);
  EXPECT_EQ(page.ApplyMenuChoice(32, 21), std::nullopt) << "no control is current after a choice";
}

// Items 128, 129 and 130 ask for a file and item 131 asks for a folder. The path chosen becomes
// both the label and the action target, and each item has its own action code.
TEST_F(ButtonPageTest, SoftwareActions) {
  struct Case {
    int control;
    std::uint32_t item;
    std::uint32_t code;
  };
  const Case cases[] = {{0, 128, 0x00C00006}, {3, 129, 0x00D30006}, {6, 131, 0x00F60006}, {2, 130, 0x00E20006}};
  // Control 0 is among the cases, so the left click first moves to control 1.
  Choose(1, 1, 18);  // keep a left click elsewhere
  for (const auto& c : cases) {
    // Each case queues the answer the scripted chooser will give before it is asked.
    if (c.item == 131) dialogs.folders.push_back(u"C:\\Users\\me\\Music");
    else dialogs.files.push_back(u"C:\\Windows\\Media\\ding.wav");
    ASSERT_EQ(Choose(c.control, c.item, 19), c.control);
    const auto& b = Button(c.control);
    EXPECT_EQ(b.kind, 19u);
    EXPECT_EQ(b.actionCode, c.code);
    EXPECT_EQ(b.actionTarget, b.label);
    EXPECT_FALSE(modal.Open());
  }
  // Choosers are recorded in order: item 128 opens on the wav filter, item 129 opens in Program
  // Files, and item 130 (the fourth case, since 131 used a folder) opens in D:\.
  EXPECT_EQ(dialogs.fileChoosers[0], (tarn::FileChooser{u"(*.wav)|*.wav||", u"*.wav", u".wav", u"c:\\Windows\\Media"}));
  EXPECT_EQ(dialogs.fileChoosers[1].initialFolder, u"c:\\Program Files");
  EXPECT_EQ(dialogs.fileChoosers[2].initialFolder, u"D:\\");
  EXPECT_EQ(Button(6).label, u"C:\\Users\\me\\Music");
}

// Choosing the second macro stores its row as 2 and its id as 32 in the current profile. In the
// loop nothing is queued, so every file, folder, combination or picker dialog is cancelled and the
// macro must survive each one.
TEST_F(ButtonPageTest, CancelledDialogsKeepTheMacro) {
  StoreMacros(2);
  page.OpenMenu(5);
  ASSERT_EQ(page.ApplyMenuChoice(2, 6), 5);
  EXPECT_EQ(Button(5).kind, 6u);
  EXPECT_EQ(Button(5).macroChoice, 2u);
  EXPECT_EQ(Button(5).label, u"Macro 2");
  EXPECT_EQ(settings.Current().macroIds[5], 32u);

  for (auto [item, group] : {std::pair{128u, 19u}, {131u, 19u}, {5u, 5u}, {132u, 6u}}) {
    Choose(5, item, group);
    EXPECT_EQ(Button(5).kind, 6u);
    EXPECT_EQ(Button(5).macroChoice, 2u);
    EXPECT_EQ(settings.Current().macroIds[5], 32u);
  }
  // Only the picker records a preselect, and it reopened on the stored row 2.
  EXPECT_EQ(dialogs.pickerPreselects, (std::vector<std::uint32_t>{2}));

  // A chooser that does return a path replaces the macro and clears both its row and its id to 0.
  dialogs.files.push_back(u"C:\\notes.txt");
  Choose(5, 130, 19);
  EXPECT_EQ(Button(5).kind, 19u);
  EXPECT_EQ(Button(5).macroChoice, 0u);
  EXPECT_EQ(settings.Current().macroIds[5], 0u);
}

// Picking the third macro (id 48) sets row 3 and its name. A nullopt pick is a cancel.
TEST_F(ButtonPageTest, MacroPickerRowAndMissingMacros) {
  StoreMacros(3);
  dialogs.picks.push_back(tarn::MacroPick{2, 48});
  Choose(2, 132, 6);
  EXPECT_EQ(Button(2).macroChoice, 3u);
  EXPECT_EQ(Button(2).label, u"Macro 3");
  dialogs.picks.push_back(std::nullopt);
  Choose(2, 132, 6);
  EXPECT_EQ(dialogs.pickerPreselects.back(), 3u) << "the picker reopens on the row chosen before";

  // A macro deleted after the menu was built changes nothing.
  page.OpenMenu(4);
  // The menu built for control 4 still lists macro 16. Applying it returns the control, but the
  // assignment keeps kind 8.
  macros.DeleteMacro(16);
  EXPECT_EQ(page.ApplyMenuChoice(1, 6), 4);
  EXPECT_EQ(Button(4).kind, 8u);
  // A pick naming the deleted id 16 is dropped the same way.
  dialogs.picks.push_back(tarn::MacroPick{0, 16});
  Choose(4, 132, 6);
  EXPECT_EQ(Button(4).kind, 8u);
}

// The combination built from the reported keys is queued as the dialog's answer. The earlier "old"
// target shows that a combination clears it.
TEST_F(ButtonPageTest, CombinationKey) {
  tarn::ComboKeyState combo;
  combo.KeyReported(0xA2);
  combo.KeyReported(0x43);
  dialogs.combos.push_back(*combo.FinishCombo());
  Button(3).actionTarget = u"old";
  ASSERT_EQ(Choose(3, 5, 5), 3);
  EXPECT_EQ(Button(3).kind, 5u);
  EXPECT_EQ(Button(3).comboCode, 0x00060100u);
  EXPECT_EQ(Button(3).label, u"Ctrl + C");
  EXPECT_EQ(Button(3).actionTarget, u"");
  // No combination is queued, so the dialog cancels and the label stays.
  Choose(3, 5, 5);  // cancelled
  EXPECT_EQ(Button(3).label, u"Ctrl + C");

  // Keys the layout gives no character are named in the label, with or without a modifier.
  struct MediaCase {
    std::vector<std::uint32_t> keys;
    std::u16string label;
  };
  for (const MediaCase& c : {MediaCase{{0xA0, 0xAF}, u"Shift + Volume Up"}, MediaCase{{0xB3}, u"Play/Pause"},
                             MediaCase{{0xA2, 0xA6}, u"Ctrl + Browser Back"}}) {
    tarn::ComboKeyState media;
    for (std::uint32_t key : c.keys) media.KeyReported(key);
    dialogs.combos.push_back(*media.FinishCombo());
    ASSERT_EQ(Choose(4, 5, 5), 4);
    EXPECT_EQ(Button(4).label, c.label);
  }
}

// Seven spots. A spot lights only while the flag is true; with it false, the previous lighting is
// returned unchanged, and -1 clears every spot.
TEST_F(ButtonPageTest, HoverLink) {
  const std::array<bool, 7> none{};
  auto lit = tarn::ButtonPage::HoverLink(none, 3, false);
  EXPECT_EQ(lit, none) << "nothing lights while the main window is behind";
  lit = tarn::ButtonPage::HoverLink(none, 3, true);
  EXPECT_EQ(lit, (std::array<bool, 7>{false, false, false, true, false, false, false}));
  EXPECT_EQ(tarn::ButtonPage::HoverLink(lit, 3, false), lit) << "a lit spot stays while the cursor stays";
  EXPECT_EQ(tarn::ButtonPage::HoverLink(lit, -1, true), none);
}

// Function menu ----------------------------------------------------------------------------------

TEST_F(ButtonPageTest, MenuWithoutMacros) {
  // Variant A has 45 items and B has one more. Parent 0xFF marks a top-level item.
  const auto menu = tarn::BuildFunctionMenu(tarn::MenuVariant::A, language, macros);
  ASSERT_EQ(menu.items.size(), 45u);
  EXPECT_EQ(menu.items[0], (tarn::MenuItem{0xFF, 5, u"combokey"}));
  EXPECT_EQ(menu.items[1].id, 19u);
  EXPECT_EQ(menu.items[6].id, 120u);
  EXPECT_EQ(menu.items[7], (tarn::MenuItem{1, 128, u"advanced_sound"}));
  EXPECT_EQ(menu.items.back(), (tarn::MenuItem{6, 127, u"win8_winm"}));
  EXPECT_EQ(tarn::BuildFunctionMenu(tarn::MenuVariant::B, language, macros).items.size(), 46u);

  // Each item takes 88 bytes: the parent at 0, the id at 4, and a 40-unit text field at 8. Item
  // 1's long text is cut to 39 units, with a zero unit at byte 78 of the field.
  const tarn::Bytes bytes = tarn::EncodeMenuItems(menu.items);
  ASSERT_EQ(bytes.size(), 45u * 88);
  EXPECT_EQ(tarn::ReadU32(bytes, 0), 0xFFu);
  EXPECT_EQ(tarn::ReadU32(bytes, 4), 5u);
  EXPECT_EQ(tarn::ReadTextField(bytes, 88 + 8, 40), u"An advanced text that is longer than th") << "cut at 39 units";
  EXPECT_EQ(tarn::ReadU16(bytes, 88 + 8 + 78), 0);
}

// With three macros in variant B, the macro item is third. The second macro's sub-key is
// overwritten with a short untagged value, so the menu skips it: its menu id 2 maps to macro id 0,
// and only Macro 1 and Macro 3 appear as children.
TEST_F(ButtonPageTest, MenuMacroChildren) {
  StoreMacros(3);
  // The second sub-key in registry order holds a short untagged value.
  registry.Put(u"Software\\KELVO\\TarnMouse\\Macro\\00000020", u"", tarn::kRegBinary, tarn::Bytes(64, 0));
  const auto menu = tarn::BuildFunctionMenu(tarn::MenuVariant::B, language, macros);
  EXPECT_EQ(menu.items[0].id, 11u);
  EXPECT_EQ(menu.items[1].id, 5u);
  EXPECT_EQ(menu.items[2], (tarn::MenuItem{0xFF, 6, u"mac_def"}));
  std::vector<tarn::MenuItem> children;
  for (const auto& item : menu.items)
    if (item.parent == 2) children.push_back(item);
  EXPECT_EQ(children, (std::vector<tarn::MenuItem>{{2, 1, u"Macro 1"}, {2, 3, u"Macro 3"}}));
  EXPECT_EQ(menu.macroIdByMenuId[1], 16u);
  EXPECT_EQ(menu.macroIdByMenuId[2], 0u);
  EXPECT_EQ(menu.macroIdByMenuId[3], 48u);
}

// With 21 or 25 macros, the children are the first 20 macros followed by item 132. Either way the
// menu has 68 items, so macros past the twentieth are not listed.
TEST_F(ButtonPageTest, MenuOfManyMacros) {
  for (int count : {21, 25}) {
    tarn::MemoryRegistry fresh;
    tarn::MacroStore store{fresh, debug};
    for (int i = 1; i <= count; ++i) store.WriteMacro(MacroRecord(std::uint32_t(i), u"M" + tarn::Widen(std::to_string(i))));
    const auto menu = tarn::BuildFunctionMenu(tarn::MenuVariant::C, language, store);
    std::vector<std::uint32_t> ids;
    for (const auto& item : menu.items)
      if (item.parent == 2) ids.push_back(item.id);
    ASSERT_EQ(ids.size(), 21u);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[19], 20u);
    EXPECT_EQ(ids[20], 132u);
    EXPECT_EQ(menu.items.size(), 68u);
  }
}

// The paths are built under the given install folder, and some slots share a bitmap: slot 3
// repeats slot 0 and slot 7 repeats slot 4.
TEST(FunctionMenu, SkinPaths) {
  const auto paths = tarn::MenuSkinPaths(u"C:\\Tarn\\");
  EXPECT_EQ(paths[0], u"C:\\Tarn\\skins\\Menu\\MenuNor.BMP");
  EXPECT_EQ(paths[3], paths[0]);
  EXPECT_EQ(paths[6], u"C:\\Tarn\\skins\\Menu\\MenuDownHaveSub.BMP");
  EXPECT_EQ(paths[7], paths[4]);
}

}  // namespace
