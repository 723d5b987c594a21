// Macro records in the registry: their layout, loop counts, merged delays, writing, reading, deleting,
// and damaged values.

#include <gtest/gtest.h>

#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "shared/recording_debug_output.h"

namespace {

// Registry key that holds one subkey per macro, named by its id.
constexpr std::u16string_view kMacros = u"Software\\KELVO\\TarnMouse\\Macro";

// Builds list rows from pairs. The code kEventListDelay makes a delay row whose value is in ms;
// any other code makes a key row, here 3 for a press and 2 for a release.
tarn::EventListModel Rows(std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> rows) {
  tarn::EventListModel list;
  for (auto [code, value] : rows)
    list.rows.push_back(code == tarn::kEventListDelay ? tarn::MakeDelayRow(value) : tarn::MakeKeyRow(code, value));
  return list;
}

// Encodes a macro with defaults: loop text "1", id 0x123456 and the name "Macro".
tarn::Bytes Record(tarn::EventListModel list, std::u16string loop = u"1", std::uint32_t id = 0x123456,
                   std::u16string name = u"Macro") {
  return tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(list, loop, {name, id}));
}

class MacroStoreTest : public ::testing::Test {
 protected:
  // Writes the subkey's default value directly, with any registry type, so a test can plant values
  // the store would never write.
  void Put(std::u16string_view subKey, std::uint32_t type, const tarn::Bytes& data) {
    registry.Put(std::u16string(kMacros) + u"\\" + std::u16string(subKey), u"", type, data);
  }
  tarn::MemoryRegistry registry;
  tarn::RecordingDebugOutput debug;
  tarn::MacroStore store{registry, debug};
};

// Traced layout: bytes 0–3 hold the size, 4 the tag, 8 the id, 12 a zero, and 16 the loop count.
// The name occupies 20 UTF-16 units from 20 up to 60. The event count is at 60, and the events
// start at 64. Three events make 64 + 3 × 4 = 76 bytes.
TEST_F(MacroStoreTest, RecordLayout) {
  const tarn::Bytes record = Record(Rows({{3, 0x41}, {4, 50}, {2, 0x41}}), u"12", 0x00ABCDEF, u"Copy paste");
  ASSERT_EQ(record.size(), 76u);
  EXPECT_EQ(tarn::ReadU32(record, 0), 76u);
  EXPECT_EQ(tarn::ReadU32(record, 4), 0xE8E80010u);
  EXPECT_EQ(tarn::ReadU32(record, 8), 0x00ABCDEFu);
  EXPECT_EQ(tarn::ReadU32(record, 12), 0u);
  EXPECT_EQ(tarn::ReadU32(record, 16), 12u);
  EXPECT_EQ(tarn::ReadTextField(record, 20, 20), u"Copy paste");
  EXPECT_EQ(tarn::ReadU32(record, 60), 3u);
  EXPECT_EQ(tarn::ReadU32(record, 64), 0xC0000041u);
  // The delay word keeps 50 ms (0x32) in its low bits.
  EXPECT_EQ(tarn::ReadU32(record, 68), 0xA0000032u);
  EXPECT_EQ(tarn::ReadU32(record, 72), 0xE0000041u);
  // The subkey name is the id as eight lowercase hex digits.
  EXPECT_EQ(tarn::MacroSubKeyName(0x00ABCDEF), u"00abcdef");
  EXPECT_EQ(tarn::MacroSubKeyName(0), u"00000000");

  // A name typed longer than the field holds is cut to 19 characters.
  const tarn::Bytes longName = Record(Rows({{3, 0x41}}), u"1", 1, u"abcdefghijklmnopqrstuvwxyz");
  // Nineteen characters are kept, and the twentieth unit, at byte 58, holds the terminator.
  EXPECT_EQ(tarn::ReadTextField(longName, 20, 20), u"abcdefghijklmnopqrs");
  EXPECT_EQ(tarn::ReadU16(longName, 58), 0);
}

TEST_F(MacroStoreTest, LoopCount) {
  struct Case {
    std::u16string text;
    std::uint32_t stored;
  };
  // Cases show the parsing rules. A leading space or "+" is accepted, but trailing text gives 1.
  // Zero, empty and non-numeric text give 1. Negative or oversized values give 65533, and 65534 is
  // also stored as 65533.
  const Case cases[] = {{u"0", 1},        {u"", 1},          {u"abc", 1},     {u"12ab", 1},       {u"70000", 65533},
                        {u"-5", 65533},   {u"65533", 65533}, {u"65534", 65533}, {u" 42", 42},     {u"+7", 7},
                        {u"12 ", 1},      {u"99999999999999", 65533}, {u"-0", 1}, {u"-", 1}};
  for (const auto& c : cases) {
    const tarn::Bytes record = Record(Rows({{3, 0x41}, {2, 0x41}}), c.text);
    EXPECT_EQ(tarn::ReadU32(record, 16), c.stored) << tarn::ReadU32(record, 16);
  }
  // A single key press is marked and shows "1" when loaded.
  const tarn::Bytes single = Record(Rows({{3, 0x41}}), u"500");
  EXPECT_EQ(tarn::ReadU32(single, 16), 0xFFFEu);
  tarn::EventListModel list;
  std::u16string loop;
  store.LoadMacroToList(*tarn::DecodeMacroRecord(single), list, loop);
  EXPECT_EQ(loop, u"1");
}

// BuildMacroRecord edits the list in place. The two 200000 ms delays merge and are capped at
// 327670 (0x4FFF6). The trailing 10 + 20 + 30 merge into 60.
TEST_F(MacroStoreTest, DelaysAreMergedAndLeadingDelaysDropped) {
  auto list = Rows({{3, 0x41}, {4, 200000}, {4, 200000}, {2, 0x41}, {4, 10}, {4, 20}, {4, 30}});
  const tarn::Bytes record = tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(list, u"1", {u"m", 1}));
  ASSERT_EQ(list.rows.size(), 4u);
  EXPECT_EQ(list.rows[1], tarn::MakeDelayRow(327670));
  EXPECT_EQ(list.rows[1].text, u"327670  ms");
  EXPECT_EQ(list.rows[3].value, 60u);
  EXPECT_EQ(tarn::ReadU32(record, 68), 0xA004FFF6u);

  // The leading delays 100 and 5 merge into one and are then dropped. The record keeps a slot for
  // that delay, so three slots make 76 bytes with an event count of 2 and zero padding in the last
  // slot.
  auto leading = Rows({{4, 100}, {4, 5}, {3, 0x42}, {2, 0x42}});
  const tarn::Bytes cut = tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(leading, u"3", {u"m", 1}));
  ASSERT_EQ(cut.size(), 76u) << "the merged leading delay still counts";
  EXPECT_EQ(tarn::ReadU32(cut, 0), 76u);
  EXPECT_EQ(tarn::ReadU32(cut, 60), 2u);
  EXPECT_EQ(tarn::ReadU32(cut, 64), 0xC0000042u);
  EXPECT_EQ(tarn::ReadU32(cut, 72), 0u) << "ends with zero padding";
  // What the macro page saves after the first event was deleted and a pause leads the list.
  EXPECT_TRUE(store.WriteMacro(*tarn::MacroStore::BuildMacroRecord(leading, u"3", {u"m", 1})));
  // The record is stored under the subkey 00000001, the id given to BuildMacroRecord.
  EXPECT_EQ(registry.Get(std::u16string(kMacros) + u"\\00000001", u"")->data, cut);

  tarn::EventListModel empty;
  EXPECT_FALSE(tarn::MacroStore::BuildMacroRecord(empty, u"1", {u"m", 1}));
}

TEST_F(MacroStoreTest, WriteReadDeleteAndList) {
  const tarn::Bytes a = Record(Rows({{3, 0x41}}), u"1", 0x00ABCDEF, u"First");
  const tarn::Bytes b = Record(Rows({{3, 0x42}, {2, 0x42}}), u"4", 0x00000010, u"Second");
  std::vector<tarn::MacroListItem> list = {{u"stale", 9}};
  // With no Macro key at all, EnumMacros fails and leaves the caller's list untouched.
  EXPECT_FALSE(store.EnumMacros(list)) << "no macro key yet";
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(store.ReadMacro(0x00ABCDEF));

  ASSERT_TRUE(store.WriteMacro(a));
  ASSERT_TRUE(store.WriteMacro(b));
  EXPECT_EQ(registry.Get(std::u16string(kMacros) + u"\\00abcdef", u"")->data, a);
  EXPECT_EQ(store.ReadMacro(0x10)->raw, b);
  ASSERT_TRUE(store.EnumMacros(list));
  EXPECT_EQ(list, (std::vector<tarn::MacroListItem>{{u"Second", 0x10}, {u"First", 0x00ABCDEF}}));

  const tarn::Bytes renamed = Record(Rows({{3, 0x41}}), u"1", 0x00ABCDEF, u"Renamed");
  // Writing a record with an id already stored overwrites that macro.
  ASSERT_TRUE(store.WriteMacro(renamed));
  EXPECT_EQ(store.ReadMacro(0x00ABCDEF)->name, u"Renamed");

  EXPECT_TRUE(store.DeleteMacro(0x10));
  EXPECT_FALSE(store.ReadMacro(0x10));
  EXPECT_FALSE(store.DeleteMacro(0x10)) << "a macro never written";
  // Once writes are refused, both deleting and writing report failure.
  registry.RefuseWrites(true);
  EXPECT_FALSE(store.DeleteMacro(0x00ABCDEF));
  EXPECT_FALSE(store.WriteMacro(b));

  tarn::MemoryRegistry empty;
  tarn::MacroStore noKey{empty, debug};
  // With no Macro key at all, there is nothing to delete, and DeleteMacro reports success.
  EXPECT_TRUE(noKey.DeleteMacro(5));
}

TEST_F(MacroStoreTest, AcceptanceAndDamagedValues) {
  // Each planted value below differs from a good record in one field. Several also get their id
  // field set to match their subkey.
  tarn::Bytes good = Record(Rows({{3, 0x41}, {2, 0x41}}), u"1", 1, u"Good");
  tarn::Bytes sixty = good;  // tagged, but recordSize 60: listed, refused when written
  tarn::WriteU32(sixty, 0, 60);
  tarn::WriteU32(sixty, 8, 2);
  tarn::Bytes untaggedShort = good;
  tarn::WriteU32(untaggedShort, 0, 60);
  tarn::WriteU32(untaggedShort, 4, 0x12340010);
  tarn::Bytes untaggedBig = good;
  tarn::WriteU32(untaggedBig, 4, 0);
  tarn::WriteU32(untaggedBig, 8, 4);
  tarn::Bytes lying = good;  // announces more events than it holds
  tarn::WriteU32(lying, 60, 1000);
  tarn::Bytes tiny = {0x10, 0, 0x10, 0xE8};
  tarn::Bytes large(5000, 0);
  std::copy(good.begin(), good.end(), large.begin());
  tarn::WriteU32(large, 8, 5);

  Put(u"00000001", tarn::kRegBinary, good);
  Put(u"00000002", tarn::kRegBinary, sixty);
  Put(u"00000003", tarn::kRegBinary, untaggedShort);
  Put(u"00000004", tarn::kRegBinary, untaggedBig);
  Put(u"00000005", tarn::kRegBinary, large);
  Put(u"00000006", tarn::kRegSz, good);
  Put(u"00000007", tarn::kRegBinary, lying);
  Put(u"00000008", tarn::kRegBinary, tiny);
  registry.Put(std::u16string(kMacros) + u"\\00000009", u"other", tarn::kRegBinary, good);  // no default value

  std::vector<tarn::MacroListItem> list;
  ASSERT_TRUE(store.EnumMacros(list));
  std::vector<std::uint32_t> ids;
  for (const auto& item : list) ids.push_back(item.macroId);
  // Only the good record, the tagged one with size 60, the untagged one of full size and the
  // 5000-byte one are listed. The short untagged value, the REG_SZ value, the value whose events
  // do not fit, the tiny value and the subkey without a default value are all left out.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 4, 5}));

  EXPECT_FALSE(store.WriteMacro(sixty));
  EXPECT_FALSE(store.ReadMacro(6)) << "not binary";
  EXPECT_FALSE(store.ReadMacro(7)) << "its events do not fit";
  EXPECT_FALSE(store.ReadMacro(8)) << "too short for the name";
  EXPECT_EQ(store.ReadMacro(5)->raw.size(), 5000u) << "read again at the reported size";
  EXPECT_TRUE(store.ReadMacro(3)) << "reading does not look at the tag";

  tarn::Bytes claimsMore = good;
  tarn::WriteU32(claimsMore, 0, 200);
  // A size field of 200 on a 72-byte record is refused.
  EXPECT_FALSE(store.WriteMacro(claimsMore)) << "never stores bytes the record does not have";

  // Read back for a rename, a damaged value's size field must not make up the bytes it claims.
  struct Claim {
    std::uint32_t recordSize;
    bool written;
  };
  // Only a size field equal to the real length lets the rename be written. Sizes 4 bytes too
  // large, and huge sizes, fail and leave the stored name "Good".
  for (const Claim c : {Claim{std::uint32_t(good.size()), true}, Claim{std::uint32_t(good.size()) + 4, false},
                        Claim{0xFF000000, false}, Claim{0xFFFFFFFF, false}}) {
    tarn::Bytes stored = good;
    tarn::WriteU32(stored, 0, c.recordSize);
    // Sets the id to 10 so that it matches the subkey 0000000a.
    tarn::WriteU32(stored, 8, 10);
    Put(u"0000000a", tarn::kRegBinary, stored);
    auto record = store.ReadMacro(10);
    ASSERT_TRUE(record) << c.recordSize;
    record->name = u"Renamed";
    EXPECT_EQ(store.WriteMacro(*record), c.written) << c.recordSize;
    EXPECT_EQ(store.ReadMacro(10)->name, c.written ? u"Renamed" : u"Good") << c.recordSize;
  }
}

TEST_F(MacroStoreTest, LoadingTheEventList) {
  const tarn::Bytes record = Record(Rows({{3, 0x14}, {4, 1271}, {2, 0x14}, {3, 0x2C}}), u"7");
  tarn::EventListModel list;
  std::u16string loop;
  store.LoadMacroToList(*tarn::DecodeMacroRecord(record), list, loop);
  EXPECT_EQ(loop, u"7");
  ASSERT_EQ(list.rows.size(), 4u);
  // Loading turns each event back into a row with display text: key 0x14 shows "Cap", and the
  // delay shows its ms value. The last row is selected.
  EXPECT_EQ(list.rows[0], (tarn::EventRow{3, 0x14, u"Cap"}));
  EXPECT_EQ(list.rows[1], (tarn::EventRow{4, 1271, u"1271  ms"}));
  EXPECT_EQ(list.rows[1].ItemData(), 0x040004F7u);
  EXPECT_EQ(list.rows[3].text, u"") << "Print Screen has no name in the event list";
  EXPECT_EQ(list.selection, 3);
  EXPECT_TRUE(debug.lines.empty());

  tarn::Bytes damaged = record;
  // Replaces the third event, at byte 72, with an unknown word. Loading then keeps only the first
  // two rows, selects row 1 and logs one debug line.
  tarn::WriteU32(damaged, 72, 0x55000001);
  store.LoadMacroToList(*tarn::DecodeMacroRecord(damaged), list, loop);
  EXPECT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.selection, 1);
  EXPECT_EQ(debug.lines, (std::vector<std::u16string>{u"LoadMacroToList:  Not a vaild item"}));
}

}  // namespace
