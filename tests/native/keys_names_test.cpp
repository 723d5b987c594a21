// Key names: virtual keys and HID usages to the names the program shows, combination texts, and the
// function kinds' texts.

#include <gtest/gtest.h>

#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/settings/function_kind.h"
#include "shared/us_keyboard_layout.h"

namespace {

// VirtualKeyName uses the layout for character keys and its own names for the rest. Codes 0x00 and
// 0xFF give an empty name, as does any code above 255.
TEST(KeyNames, VirtualKeyNames) {
  tarn::UsKeyboardLayout layout;
  struct Case {
    std::uint32_t code;
    std::u16string name;
  };
  const Case cases[] = {
      {0x2B, u"Enter"}, {0x0D, u"Enter"}, {0x6C, u"\\"},     {0x41, u"A"},      {0x5A, u"Z"},
      {0x00, u""},      {0xFF, u""},      {0x14, u"CapsLock"}, {0x1B, u"Esc"},  {0x21, u"PageUp"},
      {0x60, u"(0)"},   {0x69, u"(9)"},   {0x70, u"F1"},     {0x7B, u"F12"},    {0xC3, u"MButton"},
      {0x31, u"1"},     {0xBA, u";"},     {0xDC, u"\\"},
      {0x141, u""},  // above 255: the layout has no such key
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::VirtualKeyName(c.code, layout), c.name) << std::hex << c.code;
}

// Keys for which the layout gives no character still have a readable name: a combination is never shown
// as "Shift + " with nothing after it.
TEST(KeyNames, KeysWithoutACharacterAreNamed) {
  tarn::UsKeyboardLayout layout;
  struct Case {
    std::uint32_t code;
    std::u16string name;
  };
  // A key with no name of its own is shown as "Key" plus its code in two upper-case hex digits,
  // e.g. 0x0A becomes "Key 0A".
  const Case cases[] = {
      {0xAD, u"Volume Mute"}, {0xAE, u"Volume Down"},  {0xAF, u"Volume Up"},    {0xB0, u"Next Track"},
      {0xB1, u"Previous Track"}, {0xB3, u"Play/Pause"}, {0xA6, u"Browser Back"}, {0xAC, u"Browser Home"},
      {0xB4, u"Mail"},        {0x7C, u"F13"},          {0x87, u"F24"},          {0x5F, u"Sleep"},
      {0x0A, u"Key 0A"},      {0xE8, u"Key E8"},       // no name of their own: their code
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::VirtualKeyName(c.code, layout), c.name) << std::hex << c.code;

  // A layout that answers a control character (Ctrl+Break gives 0x03) does not put it into a label.
  class ControlCharacters final : public tarn::KeyboardLayoutPort {
   public:
    // This layout answers only control characters: 0x03 for code 0x03 and 0x7F for every other
    // code. The names checked below therefore must come from the name lists, not from the layout.
    std::optional<std::uint8_t> CharacterOfKey(std::uint32_t vk) override { return std::uint8_t(vk == 0x03 ? 0x03 : 0x7F); }
  } control;
  EXPECT_EQ(tarn::VirtualKeyName(0x03, control), u"Break");
  EXPECT_EQ(tarn::VirtualKeyName(0xB3, control), u"Play/Pause");
}

// From these cases, the low byte holds the modifier bits: 1 is Ctrl, 2 is Shift, 4 is Alt and 8 is
// Win. They are shown in the order Ctrl, Alt, Shift, Win. The high byte holds the key, so 0x4301
// gives "Ctrl + C". Without modifiers only the key is named, and 0x0007 therefore gives an empty
// text.
TEST(KeyNames, ComboText) {
  tarn::UsKeyboardLayout layout;
  struct Case {
    std::uint32_t data;
    bool withModifiers;
    std::u16string text;
  };
  const Case cases[] = {
      {0x0F, true, u"Ctrl + Alt + Shift + Win"},
      {0x4307, true, u"Ctrl + Alt + Shift + C"},
      {0x4307, false, u"C"},
      {0x0007, false, u""},
      {0x4301, true, u"Ctrl + C"},
      {0x7400, true, u"F5"},
      {0x0A, true, u"Shift + Win"},
      {0x0D04, true, u"Alt + Enter"},
      {0xAF02, true, u"Shift + Volume Up"},
      {0xAF02, false, u"Volume Up"},
      {0xB300, true, u"Play/Pause"},
      {0, true, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::ComboText(c.data, c.withModifiers, layout), c.text) << std::hex << c.data;
}

// A separate name table from VirtualKeyName, with its own spellings (0x1B is "ESC" here, not
// "Esc"). Codes it lacks give an empty view.
TEST(KeyNames, KeyNameLookup) {
  struct Case {
    std::uint8_t code;
    std::u16string_view name;
  };
  const Case cases[] = {{0x14, u"Cap"},     {0x6E, u"NUM Del"}, {0x2C, u""},       {0xAD, u""},
                        {0x2A, u"Print"},   {0x1B, u"ESC"},     {0x61, u"NUM 1"},  {0x60, u"NUM 0"},
                        {0x21, u"Page Up"}, {0xC0, u"~"},       {0x51, u"Q"},      {0x27, u"RIGHT"},
                        {0x6C, u"NUM Enter"}, {0x00, u""}};
  for (const auto& c : cases) EXPECT_EQ(tarn::KeyNameLookup(c.code), c.name) << std::hex << int(c.code);
}

// Maps a virtual key to its HID usage. It gives 0 where the key has none, including 0x10 to 0x12,
// 0x00 and codes above 255.
TEST(KeyNames, UsageLookup) {
  struct Case {
    std::uint32_t vk;
    std::uint8_t usage;
  };
  const Case cases[] = {{0x0D, 0x28}, {0xAF, 0},    {0x41, 0x04}, {0x5A, 0x1D}, {0x30, 0x27}, {0x31, 0x1E},
                        {0x70, 0x3A}, {0x7B, 0x45}, {0x60, 0x62}, {0x69, 0x61}, {0x6E, 0x63}, {0x5D, 0x65},
                        {0xA2, 0xE0}, {0x5C, 0xE7}, {0x10, 0},    {0x11, 0},    {0x12, 0},    {0x00, 0},
                        {0xBA, 0x33}, {0xDC, 0x31}, {0x2C, 0x46}, {0x26, 0x52}, {0x141, 0}};
  for (const auto& c : cases) EXPECT_EQ(tarn::KeyUsageOf(c.vk), c.usage) << std::hex << c.vk;
}

// The text comes from the language table by the kind's key. The kinds listed as empty give an
// empty text, and kind 2 does too because its key is not in this table.
TEST(KeyNames, FunctionKindText) {
  const auto language = tarn::LanguageTable::FromMap({{"str_dpi_cycle", u"DPI cycle"}, {"str_click", u"Click"}});
  EXPECT_EQ(tarn::FunctionKindText(135, language), u"DPI cycle");
  EXPECT_EQ(tarn::FunctionKindText(1, language), u"Click");
  EXPECT_EQ(tarn::FunctionKindText(5, language), u"");
  EXPECT_EQ(tarn::FunctionKindText(6, language), u"");
  EXPECT_EQ(tarn::FunctionKindText(19, language), u"");
  EXPECT_EQ(tarn::FunctionKindText(2, language), u"") << "a key the file lacks";
  EXPECT_EQ(tarn::FunctionKindText(9999, language), u"");
}

}  // namespace
