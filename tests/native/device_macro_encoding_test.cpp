// A stored macro encoded into the mouse's block: exact bytes, the limits of the block, and the round
// trip through the virtual mouse.

#include "core/keys/key_names.h"
#include "shared/device_fixture.h"

using namespace tarn;

namespace {

// Pairs the unit count returned by the encoder with the block it filled.
struct Encoded {
  int units;
  MacroBlock block;
};

Encoded Encode(std::uint32_t loopCount, std::vector<MacroEvent> events) {
  Encoded e{};
  // The block starts value-initialised, so every unit the encoder does not write reads as zero.
  e.units = EncodeMacroBlock(MacroOf(loopCount, std::move(events)), e.block);
  return e;
}

// The block's units after the header, as hex, up to the last non-zero unit.
std::string Body(const MacroBlock& block) {
  // Trailing zero units are dropped two bytes at a time, never into the two-byte header, so an
  // empty macro gives an empty string.
  std::size_t end = block.size();
  while (end > 2 && block[end - 1] == 0 && block[end - 2] == 0) end -= 2;
  return ToHex(ByteView(block).subspan(2, end - 2));
}

// Each body is hex of 2-byte units. A press is 01 and a release 81, followed by the key usage.
// Short pauses add 10 ms steps to the first byte, e.g. 50 ms makes 01 into 06. A long pause takes
// two units: a mode of 0001, 0002 or 0003 for 20, 50 or 100 ms steps, then the count.
TEST(MacroEncoding, ExactUnits) {
  struct Case {
    const char* name;
    std::vector<MacroEvent> events;
    std::string body;
    int units;
  } cases[] = {
      {"pause folded into the press", {Press('A'), Delay(50), Release('A')}, "06048104", 3},
      {"leading pause in 100 ms steps", {Delay(2000), Press('A')}, "000300140104", 4},
      {"1271 ms in 20 ms steps", {Press('A'), Delay(1271)}, "0104" "0001003f", 4},
      {"1299 ms truncated", {Press('A'), Delay(1299)}, "0104" "00010040", 4},
      {"1310700 ms still in 20 ms steps", {Press('A'), Delay(1310700)}, "0104" "0001ffff", 4},
      {"1310701 ms in 50 ms steps", {Press('A'), Delay(1310701)}, "0104" "00026666", 4},
      {"3276751 ms in 100 ms steps", {Press('A'), Delay(3276751)}, "0104" "00037fff", 4},
      {"6553501 ms is too long: an empty unit", {Press('A'), Delay(6553501), Release('A')}, "0104" "0000" "8104", 4},
      {"generic Shift has no usage", {Press(0x10), Release(0x10)}, "01008100", 3},
      {"left Ctrl", {Press(0xA2)}, "01e0", 2},
      {"unknown kind takes an empty unit", {MacroEvent{0x55, 7}, Press('B')}, "0000" "0105", 3},
      {"short pauses add up", {Press('A'), Delay(100), Delay(200), Delay(9)}, "1f04", 2},
      {"1270 ms fits a press", {Press('A'), Delay(1270)}, "8004", 2},
      {"pause under 10 ms is nothing", {Release('A'), Delay(9)}, "8104", 2},
      {"no events", {}, "", 1},
  };
  for (const auto& c : cases) {
    const Encoded e = Encode(1, c.events);
    EXPECT_EQ(Body(e.block), c.body) << c.name;
    EXPECT_EQ(e.units, c.units) << c.name;
    // The header holds loop count 1 with its high byte first.
    EXPECT_EQ(e.block[0], 0) << c.name;
    EXPECT_EQ(e.block[1], 1) << c.name;
  }
}

// Where adding a pause to the previous unit would turn it into another kind of unit (or change a long
// pause's count), the pause becomes a long pause of its own.
TEST(MacroEncoding, PausesNeverCorruptTheUnitBeforeThem) {
  struct Case {
    const char* name;
    std::vector<MacroEvent> events;
    std::string body;
  } cases[] = {
      {"1270 ms after a release", {Release('A'), Delay(1270)}, "8104" "0001003f"},
      {"two long short pauses after a press", {Press('A'), Delay(1000), Delay(1000)}, "6504" "00010032"},
      {"short pause after a long one", {Press('A'), Delay(2000), Delay(50)}, "0104" "00010064" "00010002"},
      {"short pause after an empty unit", {MacroEvent{0x55, 0}, Delay(500)}, "0000" "00010019"},
      {"short pause after a leading pause", {Delay(300), Delay(15)}, "00030003"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(Encode(1, c.events).block), c.body) << c.name;
}

TEST(MacroEncoding, LeadingPauseLongerThanSixteenBitsIsCutNotWrapped) {
  // The pause is divided before it is limited. 70000 / 100 = 700 = 0x02bc, while wrapping 70000 to
  // 16 bits first would give a different count.
  EXPECT_EQ(Body(Encode(1, {Delay(70000)}).block), "000302bc");
  // 0xFFFFFF / 100 exceeds 16 bits, so the count is held at ffff.
  EXPECT_EQ(Body(Encode(1, {Delay(0xFFFFFF)}).block), "0003ffff");
}

TEST(MacroEncoding, LoopCountHeaderIsItsLowSixteenBitsHighByteFirst) {
  EXPECT_EQ(ToHex(ByteView(Encode(0xFFFE, {}).block).first(2)), "fffe");
  // Only the low 16 bits of the loop count are stored, so 0x00012345 gives 2345.
  EXPECT_EQ(ToHex(ByteView(Encode(0x00012345, {}).block).first(2)), "2345");
}

TEST(MacroEncoding, TheBlockHoldsAtMost255Units) {
  std::vector<MacroEvent> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(i % 2 ? Release('A' + i % 26) : Press('A' + i % 26));
  Encoded e = Encode(1, keys);
  // 256 units is the header plus 255 units, so events 255 to 299 are not written.
  EXPECT_EQ(e.units, 256);
  // Unit 255 occupies bytes 510 and 511. Event 254 has an even index, so it is a press.
  EXPECT_EQ(e.block[510], 0x01);                           // unit 255 is event 254, a press
  EXPECT_EQ(e.block[511], KeyUsageOf('A' + 254 % 26));

  // A pause needs no unit of its own, so it still folds into the last one.
  std::vector<MacroEvent> full(keys.begin(), keys.begin() + 255);
  full.push_back(Delay(50));
  e = Encode(1, full);
  EXPECT_EQ(e.units, 256);
  // The 50 ms folds into the last press: 0x01 + 5 = 0x06.
  EXPECT_EQ(e.block[510], 0x06);

  // A long pause that needs two units when one is left ends the walk; nothing after it is written.
  std::vector<MacroEvent> tight(keys.begin(), keys.begin() + 254);
  tight.push_back(Delay(5000));
  tight.push_back(Press('Z'));
  e = Encode(1, tight);
  EXPECT_EQ(e.units, 255);
  // Unit 255 stays zero because no part of the long pause was written.
  EXPECT_EQ(e.block[510], 0);
  EXPECT_EQ(e.block[511], 0);
}

TEST(MacroRecordBytes, ValuesTooShortForTheirEventsAreNothing) {
  // Two events make a 64-byte header plus two 4-byte words, 72 bytes. 67 bytes cuts an event short
  // and 63 cuts the header.
  Bytes record = MacroBytes(3, {Press('A'), Release('A')});
  EXPECT_FALSE(DecodeMacroRecord(ByteView(record).first(67)));
  EXPECT_FALSE(DecodeMacroRecord(ByteView(record).first(63)));
  EXPECT_FALSE(DecodeMacroRecord({}));
  // An event count of 0xFFFFFFFF cannot fit in the bytes present, so decoding fails rather than
  // reading past them.
  WriteU32(record, kMacroRecordEventCountOffset, 0xFFFFFFFF);
  EXPECT_FALSE(DecodeMacroRecord(record));
  WriteU32(record, kMacroRecordEventCountOffset, 0);
  // With a count of 0, the 64-byte header alone decodes.
  EXPECT_TRUE(DecodeMacroRecord(ByteView(record).first(64)));
}

TEST(MacroRecordBytes, WordsAfterTheEventsAreNotEvents) {
  MacroRecord padded = MacroOf(1, {Press('A')});
  // The record size is 80 while only one event is listed.
  padded.recordSize = 64 + 4 * 4;  // three leading pauses were dropped
  const Bytes bytes = EncodeMacroRecord(padded);
  // The encoded bytes follow recordSize, not the event count.
  EXPECT_EQ(bytes.size(), 80u);
  const auto decoded = DecodeMacroRecord(bytes);
  ASSERT_TRUE(decoded);
  // Only the counted event is decoded. The padding words after it are ignored, and the encoder
  // gives the header plus one unit.
  EXPECT_EQ(decoded->events.size(), 1u);
  MacroBlock block;
  EXPECT_EQ(EncodeMacroBlock(*decoded, block), 2);
}

TEST(MacroRecordBytes, EncodeAndDecodeAgree) {
  MacroRecord record = MacroOf(0xFFFE, {Press('A'), Delay(0xFFFFFF), Release('A')});
  record.macroId = 0xABCDEF;
  record.name = u"A name that is far too long";
  record.recordSize = 84;
  const Bytes bytes = EncodeMacroRecord(record);
  // Three events would take 76 bytes, but recordSize 84 makes it 84: two padding words.
  ASSERT_EQ(bytes.size(), 64u + 4 * 5);
  EXPECT_EQ(ReadU32(bytes, 0), 84u);
  EXPECT_EQ(ReadU32(bytes, 4), 0xE8E80010u);
  // Event words are stored little-endian from offset 64, so byte 67 is the top byte of the press
  // word.
  EXPECT_EQ(bytes[67], 0xC0);
  // The delay word keeps its full 24-bit value 0xFFFFFF in the low bits.
  EXPECT_EQ(ReadU32(bytes, 68), 0xA0FFFFFFu);
  const auto decoded = DecodeMacroRecord(bytes);
  ASSERT_TRUE(decoded);
  // The name is cut to 19 characters when stored.
  EXPECT_EQ(decoded->name, u"A name that is far ");  // 19 characters
  EXPECT_EQ(decoded->events, record.events);
  EXPECT_EQ(decoded->recordSize, 84u);
  EXPECT_EQ(decoded->raw, bytes);
  EXPECT_EQ(MacroEvent::FromWord(0xE0000041), Release('A'));
  EXPECT_EQ(Release('A').Word(), 0xE0000041u);
  EXPECT_EQ(decoded->loopCount, 0xFFFEu);
  // 60 bytes is shorter than the 64-byte header, so nothing decodes.
  EXPECT_FALSE(DecodeMacroRecord(ByteView(bytes).first(60)));
}

// A key step with the time until the next key step.
struct Timed {
  MacroStep::Kind kind;
  std::uint8_t usage;
  // The pause that follows this step, up to the next key step or the end.
  std::uint32_t pauseAfter;
  std::uint32_t tolerance;  // what truncation may take off the pause
  bool operator==(const Timed&) const = default;
};

// The first entry stands for the time before any key. Each delay adds to the latest entry, so
// consecutive delays merge.
std::vector<Timed> FromEvents(const std::vector<MacroEvent>& events) {
  std::vector<Timed> timeline = {{MacroStep::Kind::Pause, 0, 0, 0}};  // time before the first key
  for (std::size_t i = 0; i < events.size(); ++i) {
    const MacroEvent& e = events[i];
    if (e.Is(MacroEventKind::Delay)) {
      timeline.back().pauseAfter += e.value;
      // The first event, if it is a delay, is allowed 100 ms. Any other delay is allowed the step
      // size its length would be encoded with: 20, 50 or 100 ms.
      timeline.back().tolerance += i == 0 ? 100 : e.value <= 1310700 ? 20 : e.value <= 3276750 ? 50 : 100;
    } else {
      const auto kind = e.Is(MacroEventKind::KeyPress) ? MacroStep::Kind::Press : MacroStep::Kind::Release;
      timeline.push_back({kind, KeyUsageOf(e.value), 0, 0});
    }
  }
  return timeline;
}

// The mouse's decoded steps are folded into the same timeline shape, so the two can be compared
// entry by entry.
std::vector<Timed> FromSteps(const std::vector<MacroStep>& steps) {
  std::vector<Timed> timeline = {{MacroStep::Kind::Pause, 0, 0, 0}};
  for (const MacroStep& s : steps) {
    if (s.kind == MacroStep::Kind::Pause) timeline.back().pauseAfter += s.milliseconds;
    else timeline.push_back({s.kind, s.usage, 0, 0});
  }
  return timeline;
}

class MacroRoundTrip : public DeviceFixture {
 protected:
  void SetUp() override { OpenChannel(); }
};

TEST_F(MacroRoundTrip, KeysAndPausesComeBackFromTheMouse) {
  struct Case {
    const char* name;
    std::uint32_t loopCount;
    std::vector<MacroEvent> events;
  } cases[] = {
      {"typing", 3, {Press('H'), Delay(35), Release('H'), Delay(120), Press('I'), Delay(40), Release('I')}},
      {"combination", 1, {Press(0xA2), Press('C'), Delay(60), Release('C'), Release(0xA2)}},
      {"leading and long pauses", 2, {Delay(2500), Press(0x70), Delay(5000), Release(0x70), Delay(1400000)}},
      {"many short pauses in a row", 10, {Press(0x20), Delay(600), Delay(700), Delay(800), Release(0x20), Delay(1270)}},
      {"one key press", 0xFFFE, {Press(0x0D)}},
      {"minutes between keys", 1, {Press('Q'), Delay(3500000), Release('Q'), Delay(6553500)}},
  };
  std::uint32_t slot = 0;
  for (const auto& c : cases) {
    // As writing the settings does: the stored value, read back, handed to the encoder.
    const auto stored = DecodeMacroRecord(MacroBytes(c.loopCount, c.events));
    ASSERT_TRUE(stored) << c.name;
    ASSERT_GT(commands.EncodeMacro(slot, &*stored), 0) << c.name;
    const DecodedMacro decoded = mouse.DecodeMacroSlot(slot);
    EXPECT_TRUE(decoded.wellFormed) << c.name;
    // Only the low 16 bits of the loop count survive in the block header.
    EXPECT_EQ(decoded.loopCount, std::uint16_t(c.loopCount)) << c.name;
    const auto want = FromEvents(c.events), got = FromSteps(decoded.steps);
    ASSERT_EQ(got.size(), want.size()) << c.name;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << c.name << " step " << i;
      EXPECT_EQ(got[i].usage, want[i].usage) << c.name << " step " << i;
      // Truncation can only shorten a pause, never lengthen it.
      EXPECT_LE(got[i].pauseAfter, want[i].pauseAfter) << c.name << " step " << i;
      // The loss must stay below the tolerance. The +1 applies when the tolerance is 0, so an
      // exact match still passes. For example, 35 ms after a press is folded as 30 ms: 5 < 20.
      EXPECT_LT(want[i].pauseAfter - got[i].pauseAfter, want[i].tolerance + (want[i].tolerance == 0))
          << c.name << " step " << i;
    }
    // Slots are reused in turn, so each case writes a different slot until kMacroSlots wraps.
    slot = (slot + 1) % kMacroSlots;
  }
  ExpectNoViolations();
}

}  // namespace
