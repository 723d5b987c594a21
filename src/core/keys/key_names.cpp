/*
 * Turns key codes into the texts and usages the program shows and sends, all from constant tables,
 * so the functions share no changing state and need no call order. KeyUsageOf scans a table built
 * at compile time. VirtualKeyName tries a fixed name table first, then the character the layout
 * port gives the key, then a table of keys without characters, then a hex fallback. ComboText
 * joins modifier names and the key name from a packed combination. KeyNameLookup serves the macro
 * list from a separate table whose names differ, for example "ESC" there against "Esc" here.
 */
#include "core/keys/key_names.h"

#include <array>
#include <optional>

#include "core/platform/keyboard_layout_port.h"

namespace tarn {

namespace {

// Built by an immediately called constexpr lambda; n counts filled rows, and each add call fills
// the next slot.
constexpr auto kKeyUsageTable = [] {
  std::array<KeyUsagePair, 104> t{};
  std::size_t n = 0;
  // Both values are narrowed to a byte; for example, i = 0 in the next loop stores usage 0x04 with
  // key 0x41, and i = 25 stores 0x1D with 0x5A.
  auto add = [&](int usage, int vk) { t[n++] = {std::uint8_t(usage), std::uint8_t(vk)}; };
  for (int i = 0; i < 26; ++i) add(0x04 + i, 0x41 + i);  // A to Z
  for (int i = 0; i < 9; ++i) add(0x1E + i, 0x31 + i);   // 1 to 9
  add(0x27, 0x30);
  add(0x28, 0x0D);
  add(0x29, 0x1B);
  add(0x2A, 0x08);
  add(0x2B, 0x09);
  add(0x2C, 0x20);
  add(0x2D, 0xBD);
  add(0x2E, 0xBB);
  add(0x2F, 0xDB);
  add(0x30, 0xDD);
  add(0x31, 0xDC);
  add(0x33, 0xBA);
  add(0x34, 0xDE);
  add(0x35, 0xC0);
  add(0x36, 0xBC);
  add(0x37, 0xBE);
  add(0x38, 0xBF);
  add(0x39, 0x14);
  for (int i = 0; i < 12; ++i) add(0x3A + i, 0x70 + i);  // F1 to F12
  add(0x46, 0x2C);
  add(0x47, 0x91);
  add(0x48, 0x13);
  add(0x49, 0x2D);
  add(0x4A, 0x24);
  add(0x4B, 0x21);
  add(0x4C, 0x2E);
  add(0x4D, 0x23);
  add(0x4E, 0x22);
  add(0x4F, 0x27);
  add(0x50, 0x25);
  add(0x51, 0x28);
  add(0x52, 0x26);
  add(0x53, 0x90);
  add(0x54, 0x6F);
  add(0x55, 0x6A);
  add(0x56, 0x6D);
  add(0x57, 0x6B);
  add(0x58, 0x0D);  // keypad Enter: never found, 0x0D matches Enter first
  for (int i = 0; i < 9; ++i) add(0x59 + i, 0x61 + i);  // keypad 1 to 9
  add(0x62, 0x60);
  add(0x63, 0x6E);
  add(0x65, 0x5D);
  add(0xE0, 0xA2);
  add(0xE1, 0xA0);
  add(0xE2, 0xA4);
  add(0xE3, 0x5B);
  add(0xE4, 0xA3);
  add(0xE5, 0xA1);
  add(0xE6, 0xA5);
  add(0xE7, 0x5C);
  // A throw reached while a constexpr variable is being initialized is a compile error, so a row
  // count other than 104 stops the build instead of leaving zeroed rows.
  if (n != t.size()) throw "key usage table size";
  return t;
}();

// name views literals with static storage, so views handed out by KeyNameLookup stay valid for the
// whole run.
struct KeyName {
  std::uint8_t code;
  std::u16string_view name;
};

// VirtualKeyName checks this table before it asks the layout, so these names override any
// character the layout gives; two codes, 0x0D and 0x2B, both read "Enter".
constexpr KeyName kVirtualKeyNames[] = {
    {0x08, u"Backspace"}, {0x09, u"Tab"},        {0x0C, u"Clr"},       {0x0D, u"Enter"},
    {0x2B, u"Enter"},     {0x10, u"Shift"},      {0x11, u"Ctrl"},      {0x12, u"Alt"},
    {0x13, u"Pause"},     {0x14, u"CapsLock"},   {0x1B, u"Esc"},       {0x20, u"Space"},
    {0x21, u"PageUp"},    {0x22, u"PageDown"},   {0x23, u"End"},       {0x24, u"Home"},
    {0x25, u"Left"},      {0x26, u"Up"},         {0x27, u"Right"},     {0x28, u"Down"},
    {0x29, u"Select"},    {0x2A, u"Print"},      {0x2C, u"PrtSc SysRq"}, {0x2D, u"Insert"},
    {0x2E, u"Delete"},    {0x2F, u"Help"},       {0x5B, u"LWin"},      {0x5C, u"RWin"},
    {0x5D, u"App"},       {0x6A, u"(*)"},        {0x6B, u"(+)"},       {0x6C, u"\\"},
    {0x6D, u"(-)"},       {0x6E, u"(.)"},        {0x6F, u"(/)"},       {0x90, u"Numlock"},
    {0x91, u"Scroll Lock"}, {0xA0, u"LShift"},   {0xA1, u"RShift"},    {0xA2, u"LCtrl"},
    {0xA3, u"RCtrl"},     {0xA4, u"LAlt"},       {0xA5, u"RAlt"},      {0xC1, u"LButton"},
    {0xC2, u"RButton"},   {0xC3, u"MButton"},
    {0x60, u"(0)"}, {0x61, u"(1)"}, {0x62, u"(2)"}, {0x63, u"(3)"}, {0x64, u"(4)"},
    {0x65, u"(5)"}, {0x66, u"(6)"}, {0x67, u"(7)"}, {0x68, u"(8)"}, {0x69, u"(9)"},
    {0x70, u"F1"}, {0x71, u"F2"}, {0x72, u"F3"}, {0x73, u"F4"}, {0x74, u"F5"}, {0x75, u"F6"},
    {0x76, u"F7"}, {0x77, u"F8"}, {0x78, u"F9"}, {0x79, u"F10"}, {0x7A, u"F11"}, {0x7B, u"F12"},
};

// Keys for which the layout gives no character (media, browser and launch keys, F13 to F24, input-method
// keys): named here so that no combination shows an empty key.
constexpr KeyName kCharacterlessKeyNames[] = {
    {0x03, u"Break"},          {0x15, u"Kana"},            {0x16, u"IME On"},          {0x17, u"Junja"},
    {0x18, u"Final"},          {0x19, u"Kanji"},           {0x1A, u"IME Off"},         {0x1C, u"Convert"},
    {0x1D, u"NonConvert"},     {0x1E, u"Accept"},          {0x1F, u"ModeChange"},      {0x5F, u"Sleep"},
    {0x7C, u"F13"},            {0x7D, u"F14"},             {0x7E, u"F15"},             {0x7F, u"F16"},
    {0x80, u"F17"},            {0x81, u"F18"},             {0x82, u"F19"},             {0x83, u"F20"},
    {0x84, u"F21"},            {0x85, u"F22"},             {0x86, u"F23"},             {0x87, u"F24"},
    {0xA6, u"Browser Back"},   {0xA7, u"Browser Forward"}, {0xA8, u"Browser Refresh"}, {0xA9, u"Browser Stop"},
    {0xAA, u"Browser Search"}, {0xAB, u"Favorites"},       {0xAC, u"Browser Home"},    {0xAD, u"Volume Mute"},
    {0xAE, u"Volume Down"},    {0xAF, u"Volume Up"},       {0xB0, u"Next Track"},      {0xB1, u"Previous Track"},
    {0xB2, u"Stop Media"},     {0xB3, u"Play/Pause"},      {0xB4, u"Mail"},            {0xB5, u"Media Select"},
    {0xB6, u"Launch App 1"},   {0xB7, u"Launch App 2"},    {0xE5, u"Process"},         {0xF6, u"Attn"},
    {0xF7, u"CrSel"},          {0xF8, u"ExSel"},           {0xF9, u"Erase EOF"},       {0xFA, u"Play"},
    {0xFB, u"Zoom"},           {0xFD, u"PA1"},             {0xFE, u"Clear"},
};

// Searched in this order; the first row with the code wins.
constexpr KeyName kKeyNameTable[] = {
    {0x51, u"Q"}, {0x57, u"W"}, {0x45, u"E"}, {0x52, u"R"}, {0x54, u"T"}, {0x59, u"Y"}, {0x55, u"U"},
    {0x49, u"I"}, {0x4F, u"O"}, {0x50, u"P"}, {0x41, u"A"}, {0x53, u"S"}, {0x44, u"D"}, {0x46, u"F"},
    {0x47, u"G"}, {0x48, u"H"}, {0x4A, u"J"}, {0x4B, u"K"}, {0x4C, u"L"}, {0x5A, u"Z"}, {0x58, u"X"},
    {0x43, u"C"}, {0x56, u"V"}, {0x42, u"B"}, {0x4E, u"N"}, {0x4D, u"M"}, {0xC0, u"~"}, {0x31, u"1"},
    {0x32, u"2"}, {0x33, u"3"}, {0x34, u"4"}, {0x35, u"5"}, {0x36, u"6"}, {0x37, u"7"}, {0x38, u"8"},
    {0x39, u"9"}, {0x30, u"0"}, {0xBD, u"-"}, {0xBB, u"="}, {0x08, u"Backspace"}, {0xDC, u"|"},
    {0xDB, u"["}, {0xDD, u"]"}, {0xBA, u";"}, {0xDE, u"'"}, {0x0D, u"Enter"}, {0xBC, u"<"},
    {0xBE, u">"}, {0xBF, u"?"}, {0x09, u"Tab"}, {0x14, u"Cap"}, {0xA0, u"L_Shift"},
    {0xA2, u"L_Ctrl"}, {0xA4, u"L_Alt"}, {0x5B, u"L_Win"}, {0xA1, u"R_Shift"}, {0xA3, u"R_Ctrl"},
    {0xA5, u"R_Alt"}, {0x5C, u"R_Win"}, {0x20, u"Space"}, {0x1B, u"ESC"},
    {0x70, u"F1"}, {0x71, u"F2"}, {0x72, u"F3"}, {0x73, u"F4"}, {0x74, u"F5"}, {0x75, u"F6"},
    {0x76, u"F7"}, {0x77, u"F8"}, {0x78, u"F9"}, {0x79, u"F10"}, {0x7A, u"F11"}, {0x7B, u"F12"},
    {0x61, u"NUM 1"}, {0x62, u"NUM 2"}, {0x63, u"NUM 3"}, {0x64, u"NUM 4"}, {0x65, u"NUM 5"},
    {0x66, u"NUM 6"}, {0x67, u"NUM 7"}, {0x68, u"NUM 8"}, {0x69, u"NUM 9"}, {0x60, u"NUM 0"},
    {0x6D, u"NUM -"}, {0x6B, u"NUM +"}, {0x6A, u"NUM *"}, {0x6F, u"NUM /"}, {0x6C, u"NUM Enter"},
    {0x6E, u"NUM Del"}, {0x90, u"NUM Lock"}, {0x2A, u"Print"}, {0x91, u"Scroll"}, {0x13, u"Pause"},
    {0x2D, u"Insert"}, {0x24, u"Home"}, {0x2E, u"Delete"}, {0x23, u"End"}, {0x21, u"Page Up"},
    {0x22, u"Page Down"}, {0x26, u"UP"}, {0x28, u"DOWN"}, {0x25, u"LEFT"}, {0x27, u"RIGHT"},
};
// Fixes the row count; adding or removing a row must update this number too.
static_assert(std::size(kKeyNameTable) == 103);

}  // namespace

// Linear scan where the first matching row wins; a code above 255 can never equal the byte field
// and gives 0.
std::uint8_t KeyUsageOf(std::uint32_t virtualKey) {
  for (const auto& pair : kKeyUsageTable)
    if (pair.virtualKey == virtualKey) return pair.usage;
  return 0;
}

// The name a table gives a code, or nothing when it has none.
template <std::size_t N>
std::optional<std::u16string> NameIn(const KeyName (&table)[N], std::uint32_t code) {
  // The first matching row wins, and its view is copied into an owned string.
  for (const auto& row : table)
    if (row.code == code) return std::u16string(row.name);
  return std::nullopt;
}

std::u16string VirtualKeyName(std::uint32_t code, KeyboardLayoutPort& layout) {
  // These two codes give the empty text before any table or the layout is consulted.
  if (code == 0x00 || code == 0xFF) return {};
  if (auto name = NameIn(kVirtualKeyNames, code)) return *name;
  // The layout is asked only for codes that the fixed table does not name.
  const auto character = layout.CharacterOfKey(code);
  // A control character (Ctrl+Break gives 0x03) draws as nothing readable: such a key is named too.
  if (!character || *character < 0x20 || *character == 0x7F) {
    // Reached only when the layout gave no printable character; a code above 0xFF that does get
    // one is still named by it on the path below.
    if (code > 0xFF) return {};  // no key has such a code
    if (auto name = NameIn(kCharacterlessKeyNames, code)) return *name;
    // The code is written as two upper-case hex digits; for example, 0xE9, which has no row in
    // either table, gives "Key E9".
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    return std::u16string(u"Key ") + kHex[code >> 4] + kHex[code & 0xF];
  }
  char16_t c = *character;
  // Only ASCII lower-case letters are raised, for example 'q' (0x71) becomes 'Q' (0x51); every
  // other character is kept as the layout gave it.
  if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return std::u16string(1, c);
}

// Only the low two bytes are read: byte 0 holds the modifiers and byte 1 the key. For example,
// 0x4105 has Ctrl|Alt and key 0x41, and gives "Ctrl + Alt + " followed by the layout's upper-cased
// character for that key.
std::u16string ComboText(std::uint32_t comboData, bool withModifiers, KeyboardLayoutPort& layout) {
  // The list's order, not the bit values, sets the order of the text, so Alt comes before Shift
  // even though its bit is higher.
  static constexpr std::pair<std::uint8_t, std::u16string_view> kModifierNames[] = {
      {kModifierCtrl, u"Ctrl"}, {kModifierAlt, u"Alt"}, {kModifierShift, u"Shift"}, {kModifierWin, u"Win"}};
  std::u16string text;
  const std::uint8_t modifiers = std::uint8_t(comboData);
  const std::uint8_t key = std::uint8_t(comboData >> 8);
  if (withModifiers) {
    for (const auto& [bit, name] : kModifierNames) {
      if (!(modifiers & bit)) continue;
      // The separator goes only between parts, so the text never starts with " + ".
      if (!text.empty()) text += u" + ";
      text += name;
    }
  }
  // A zero key adds nothing. With withModifiers false, such a combination gives the empty text.
  if (key != 0) {
    if (!text.empty()) text += u" + ";
    text += VirtualKeyName(key, layout);
  }
  return text;
}

// Linear scan of kKeyNameTable where the first row with the code wins; an unknown code gives an
// empty view.
std::u16string_view KeyNameLookup(std::uint8_t code) {
  for (const auto& row : kKeyNameTable)
    if (row.code == code) return row.name;
  return {};
}

}  // namespace tarn
