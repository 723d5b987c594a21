// The settings model's images byte for byte, text fields, the Profile table, the function kinds and the
// language table.

#include <gtest/gtest.h>

#include <set>

#include "core/i18n/language_table.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_model.h"
#include "core/util/text.h"

namespace {

// Labels for the seven default buttons, keyed by the language keys LoadDefaults reads. The factory
// image test expects them back in this order.
tarn::LanguageTable EnglishLabels() {
  return tarn::LanguageTable::FromMap({{"str_click", u"Left click"},
                                       {"str_menu", u"Right click"},
                                       {"str_middle", u"Middle click"},
                                       {"str_back", u"Back"},
                                       {"str_pre", u"Forward"},
                                       {"str_scrollup", u"Scroll up"},
                                       {"str_scrolldw", u"Scroll down"}});
}

std::u16string TextAt(const tarn::Bytes& image, std::size_t offset) {
  return tarn::ReadTextField(image, offset);
}

// The factory image is 22584 bytes: a 4-byte tag, then seven 3144-byte button records from offset
// 4 ending at 22012, then the trailing fields. Each record has its kind at +0 and its label at
// +544.
TEST(SettingsModel, FactoryImageByteForByte) {
  tarn::SettingsModel model;
  tarn::LoadDefaults(model, EnglishLabels());
  const tarn::Bytes image = tarn::EncodeSettingsModel(model);
  ASSERT_EQ(image.size(), 22584u);

  EXPECT_EQ(tarn::ReadU32(image, 0), 0x8080BABAu);
  // Little-endian: the tag 0x8080BABA is stored as BA BA 80 80.
  EXPECT_EQ((std::vector<std::uint8_t>(image.begin(), image.begin() + 4)),
            (std::vector<std::uint8_t>{0xBA, 0xBA, 0x80, 0x80}));
  const std::uint32_t kinds[] = {1, 2, 4, 16, 8, 11, 22};
  const char16_t* labels[] = {u"Left click", u"Right click", u"Middle click", u"Back",
                              u"Forward",    u"Scroll up",   u"Scroll down"};
  for (std::size_t i = 0; i < 7; ++i) {
    const std::size_t base = 4 + 3144 * i;
    EXPECT_EQ(tarn::ReadU32(image, base), kinds[i]) << i;
    EXPECT_EQ(TextAt(image, base + 544), labels[i]) << i;
    for (std::size_t off : {4u, 8u, 12u, 16u, 540u}) EXPECT_EQ(tarn::ReadU32(image, base + off), 0u) << i;
  }
  struct Field {
    std::size_t offset;
    std::uint32_t value;
  };
  // 22012–22020 hold the three sensitivity levels, 500, 1000 and 2000, as the cut-image test
  // confirms. 22028 starts a 520-byte text field, which is why the next field is at 22548.
  const Field fields[] = {{22012, 500}, {22016, 1000}, {22020, 2000}, {22024, 1},     {22548, 0xFF},
                          {22552, 0xFF}, {22556, 1},    {22560, 0},    {22564, 4},     {22568, 0},
                          {22572, 10},  {22576, 5},    {22580, 3}};
  for (const auto& f : fields) EXPECT_EQ(tarn::ReadU32(image, f.offset), f.value) << f.offset;
  EXPECT_EQ(TextAt(image, 22028), u"");

  // Every byte outside the fields set above is zero.
  tarn::Bytes expected(22584, 0);
  tarn::WriteU32(expected, 0, 0x8080BABA);
  for (std::size_t i = 0; i < 7; ++i) {
    tarn::WriteU32(expected, 4 + 3144 * i, kinds[i]);
    tarn::WriteTextField(expected, 4 + 3144 * i + 544, labels[i]);
  }
  for (const auto& f : fields) tarn::WriteU32(expected, f.offset, f.value);
  EXPECT_EQ(image, expected);
}

TEST(SettingsModel, DefaultLabelsAreEmptyWithoutLanguage) {
  tarn::SettingsModel model;
  tarn::LoadDefaults(model, tarn::LanguageTable());
  for (const auto& b : model.buttons) EXPECT_TRUE(b.label.empty());
  EXPECT_EQ(model.buttons[6].kind, 22u);
}

// Every byte gets a pseudo-random value, (i*31+7)%251, and the text fields at +20 and +544 of each
// record and at 22028 are written over it. Encoding the decoded model must give the same bytes, so
// parts the model does not interpret survive, such as the reserved word at +540.
TEST(SettingsModel, ImageRoundTripKeepsReservedAreas) {
  tarn::Bytes image(22584);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t((i * 31 + 7) % 251);
  // Text fields hold NUL-terminated texts with zero fill, as the program writes them.
  for (std::size_t i = 0; i < 7; ++i) {
    tarn::WriteTextField(image, 4 + 3144 * i + 20, u"C:\\Music\\ding.wav");
    tarn::WriteTextField(image, 4 + 3144 * i + 544, u"Label \u00e9\u4e2d");
  }
  tarn::WriteTextField(image, 22028, u"My profile");

  const tarn::SettingsModel model = tarn::DecodeSettingsModel(image);
  EXPECT_EQ(model.buttons[3].reservedWord, tarn::ReadU32(image, 4 + 3144 * 3 + 540));
  EXPECT_EQ(model.buttons[0].label, u"Label \u00e9\u4e2d");
  EXPECT_EQ(tarn::EncodeSettingsModel(model), image);
}

// Missing bytes read as zero, so cutting at 22020 drops the third level. A cut at 4+544+6 leaves
// three UTF-16 units of the label, "Lef". Bytes past 22584 are ignored, and empty input decodes to
// a default model.
TEST(SettingsModel, ShortOrLongImagesDecodeSafely) {
  tarn::SettingsModel full;
  tarn::LoadDefaults(full, EnglishLabels());
  const tarn::Bytes image = tarn::EncodeSettingsModel(full);

  const tarn::SettingsModel cut = tarn::DecodeSettingsModel(tarn::ByteView(image).first(22020));
  EXPECT_EQ(cut.dpiLevels, (std::array<std::uint32_t, 3>{500, 1000, 0})) << "missing bytes read as zero";
  EXPECT_EQ(cut.ledSpeed, 0u);
  // A text field cut in the middle ends where the bytes end.
  const tarn::SettingsModel cutLabel = tarn::DecodeSettingsModel(tarn::ByteView(image).first(4 + 544 + 6));
  EXPECT_EQ(cutLabel.buttons[0].label, u"Lef");

  tarn::Bytes longer = image;
  longer.resize(30000, 0x55);
  EXPECT_EQ(tarn::DecodeSettingsModel(longer), full);
  EXPECT_EQ(tarn::DecodeSettingsModel({}), tarn::SettingsModel{});
}

// A text field is 260 UTF-16 units (520 bytes). At most 259 units are kept so that a NUL always
// follows, and the rest is zeroed. A text of 260 or 1000 units keeps 259.
TEST(TextField, KeepsAtMost259UnitsThenNulAndZeroFill) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{258, 258}, Case{259, 259}, Case{260, 259}, Case{1000, 259}}) {
    tarn::Bytes field(520, 0xCC);
    const std::u16string text(c.length, u'x');
    tarn::WriteTextField(field, 0, text);
    for (std::size_t i = 0; i < 260; ++i)
      ASSERT_EQ(tarn::ReadU16(field, 2 * i), i < c.kept ? u'x' : 0) << c.length << " unit " << i;
    EXPECT_EQ(tarn::ReadTextField(field, 0).size(), c.kept);
  }
  // A field without NUL (damaged input) reads as its 260 units and no further.
  tarn::Bytes full(530, 0);
  for (std::size_t i = 0; i < 265; ++i) tarn::WriteU16(full, 2 * i, u'y');
  // Reading stops at the field's 260 units even though the buffer holds 265 non-NUL units.
  EXPECT_EQ(tarn::ReadTextField(full, 0).size(), 260u);
  // A field that does not fit the buffer is not written at all.
  tarn::Bytes tooSmall(100, 0xCC);
  tarn::WriteTextField(tooSmall, 0, u"abc");
  EXPECT_EQ(tooSmall, tarn::Bytes(100, 0xCC));
}

// The table is five 1600-byte entries, 8000 bytes in all. Each entry has the tag at +0, isCurrent
// at +4, autoSwitch at +8, three 520-byte text fields at +12, +532 and +1052, and seven macro ids
// from +1572 to the entry's end.
TEST(ProfileTable, EntryLayoutAndRoundTrip) {
  tarn::ProfileTable table;
  for (std::size_t k = 0; k < 5; ++k) {
    auto& e = table.entries[k];
    e.entryTag = tarn::kEntryTag;
    e.isCurrent = k == 2;
    e.autoSwitch = k == 4;
    e.displayName = u"Profile " + std::u16string(1, char16_t(u'1' + k));
    e.filePath = u"C:\\Tarn\\Profile\\Profile" + std::u16string(1, char16_t(u'1' + k)) + u".cfg";
    e.programPath = k == 4 ? u"game.exe" : u"";
    for (std::size_t i = 0; i < 7; ++i) e.macroIds[i] = std::uint32_t(k * 100 + i);
  }
  const tarn::Bytes image = tarn::EncodeProfileTable(table);
  ASSERT_EQ(image.size(), 8000u);
  for (std::size_t k = 0; k < 5; ++k) {
    const std::size_t base = 1600 * k;
    EXPECT_EQ(tarn::ReadU32(image, base), 0xBEBEu);
    EXPECT_EQ(tarn::ReadU32(image, base + 4), k == 2 ? 1u : 0u);
    EXPECT_EQ(tarn::ReadU32(image, base + 8), k == 4 ? 1u : 0u);
    EXPECT_EQ(tarn::ReadTextField(image, base + 12), table.entries[k].displayName);
    EXPECT_EQ(tarn::ReadTextField(image, base + 532), table.entries[k].filePath);
    EXPECT_EQ(tarn::ReadTextField(image, base + 1052), table.entries[k].programPath);
    EXPECT_EQ(tarn::ReadU32(image, base + 1572 + 4 * 6), k * 100 + 6);
  }
  EXPECT_EQ(tarn::DecodeProfileTable(image), table);
  // Only the first entry's bytes are given, so entry 1 decodes as default.
  EXPECT_EQ(tarn::DecodeProfileTable(tarn::ByteView(image).first(1600)).entries[1], tarn::ProfileEntry{});
}

// Each kind in kFunctionKinds appears once, 47 in all, and each non-empty languageKey is a known
// key. Kinds 12, 86, 87, 121 and 133 have no device code, and the unknown kind 3 gives nullptr.
TEST(FunctionKind, TableHoldsEachKindOnceWithItsKey) {
  std::set<std::uint32_t> seen;
  for (const auto& info : tarn::kFunctionKinds) {
    EXPECT_TRUE(seen.insert(info.kind).second) << info.kind;
    if (!info.languageKey.empty()) {
      EXPECT_TRUE(tarn::LanguageKeyIndex(info.languageKey)) << info.languageKey;
    }
  }
  EXPECT_EQ(seen.size(), 47u);
  for (std::uint32_t noCode : {12u, 86u, 87u, 121u, 133u}) EXPECT_FALSE(tarn::FindFunctionKind(noCode)->hasDeviceCode);
  EXPECT_EQ(tarn::FindFunctionKind(3), nullptr);
}

// kLanguageKeys holds 160 distinct keys. LanguageKeyIndex gives a key's position (str_msg6 is at
// 14) and is case-sensitive. Text returns empty for a missing key, and also for a supplied key
// that is not in kLanguageKeys.
TEST(LanguageTable, KeysInLoadOrderAndLookup) {
  EXPECT_EQ(tarn::kLanguageKeys.front(), "str_program_title");
  // The 137 keys of the original table, then those added later.
  EXPECT_EQ(tarn::kLanguageKeys[136], "str_dpi_menutitle");
  EXPECT_EQ(tarn::kLanguageKeys[137], "str_led_range");
  EXPECT_EQ(tarn::kLanguageKeys[148], "str_other_user");
  EXPECT_EQ(tarn::kLanguageKeys.back(), "str_blue");
  std::set<std::string_view> unique(tarn::kLanguageKeys.begin(), tarn::kLanguageKeys.end());
  EXPECT_EQ(unique.size(), 160u);
  EXPECT_EQ(tarn::LanguageKeyIndex("str_msg6"), 14u);
  EXPECT_FALSE(tarn::LanguageKeyIndex("Str_ok"));

  auto table = tarn::LanguageTable::FromMap({{"str_ok", u"OK"}, {"str_nonsense", u"x"}});
  EXPECT_EQ(table.Text("str_ok"), u"OK");
  EXPECT_EQ(table.Text("str_cancel"), u"");
  EXPECT_EQ(table.Text("str_nonsense"), u"");
}

}  // namespace
