// Device reports, data blocks and their pacing, against the virtual mouse on virtual time.

#include "shared/device_fixture.h"

using namespace tarn;

namespace {

TEST(DeviceReports, BytesOfEveryReport) {
  struct Case {
    const char* name;
    Report built;
    Report expected;
  } cases[] = {
      {"colour 0x00FF8040", LedColorReport(0x00FF8040), {0x0C, 0x01, 0x80, 0x40, 0xFF, 0, 0, 0}},
      {"colour, high byte ignored", LedColorReport(0xAA0000FF), {0x0C, 0x01, 0x00, 0xFF, 0x00, 0, 0, 0}},
      {"mode", LedModeReport(2, 10, 2), {0x0D, 0x01, 0x02, 0x0A, 0x02, 0, 0, 0}},
      {"report rate", ReportRateReport(4), {0x01, 0x04, 0, 0, 0, 0, 0, 0}},
      {"sensitivity table", SensitivityTableReport(), {0x11, 0x01, 0x03, 0x10, 0x00, 0, 0, 0}},
      {"button table", ButtonTableReport(), {0x12, 0x01, 0x00, 0x40, 0x00, 0, 0, 0}},
      {"macro slot 7", MacroReport(7), {0x13, 0x01, 0x07, 0x00, 0x02, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

// Each entry is written as four little-endian bytes, entry 0 first. For example, 0x00F00001
// becomes 01 00 f0 00.
TEST(DeviceReports, ButtonTableIsLittleEndianInPositionOrder) {
  ButtonTable table{};
  table[0] = 0x00F00001;
  table[15] = 0x00020004;
  const auto bytes = EncodeButtonTable(table);
  EXPECT_EQ(ToHex(ByteView(bytes).first(4)), "0100f000");
  EXPECT_EQ(ToHex(ByteView(bytes).last(4)), "04000200");
}

class DeviceCommandsTest : public DeviceFixture {
 protected:
  // Every test here starts with an open channel, so failures come from the commands, not the link.
  void SetUp() override { OpenChannel(); }
  // Times of the logged requests, relative to the first.
  std::vector<std::uint32_t> Times() {
    std::vector<std::uint32_t> times;
    const auto log = mouse.Log();
    // Times are measured from the first logged request, so the fixture's starting clock value
    // drops out. An empty log gives an empty vector.
    for (const auto& entry : log) times.push_back(entry.time - log.front().time);
    return times;
  }
};

TEST_F(DeviceCommandsTest, EveryCommandReachesTheMouseState) {
  ButtonTable buttons{};
  // Each position gets a different value, so swapped or dropped entries show in the mouse state.
  for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i] = 0x00F00001 + std::uint32_t(i) * 0x10000;
  const SensitivityTable sensitivity = {2, 4, 8, 0x80, 0x80, 0x80, 0x80, 0x80, 2, 4, 8, 0x80, 0x80, 0x80, 0x80, 0x80};
  EXPECT_TRUE(commands.SendButtonTable(buttons));
  EXPECT_TRUE(commands.SendSensitivityTable(sensitivity));
  EXPECT_TRUE(commands.SendLedColor(0x00FF8040));
  // SendLedMode's result is not checked. The effect is verified through the mouse state below.
  commands.SendLedMode(3, 2, 3);
  EXPECT_TRUE(channel.SendReport(ReportRateReport(2)));

  const auto state = mouse.GetState();
  EXPECT_EQ(state.buttons, buttons);
  EXPECT_EQ(state.sensitivity, sensitivity);
  EXPECT_EQ(state.colorRef, 0x00FF8040u);
  EXPECT_EQ(state.mode, (std::array<std::uint8_t, 3>{3, 2, 3}));
  EXPECT_EQ(state.reportRate, 2);
  ExpectNoViolations();
}

TEST_F(DeviceCommandsTest, PacingOfEachCommand) {
  MacroBlock block{};
  block[1] = 1;
  ASSERT_TRUE(commands.SendMacroBlock(3, block));
  // The report, then 10 ms, then 16 pieces each 20 ms after the previous transfer.
  std::vector<std::uint32_t> expected = {0};
  // Piece p goes out at 10 + 20 × (p + 1) ms, so the first piece is at 30 ms and the sixteenth at
  // 330 ms.
  for (std::uint32_t piece = 0; piece < 16; ++piece) expected.push_back(10 + 20 * (piece + 1));
  EXPECT_EQ(Times(), expected);
  // The clock advanced by exactly the 330 ms the pauses add up to, with no extra sleep after the
  // last piece.
  EXPECT_EQ(clock.TickCount(), 1000u + 330u);
  EXPECT_EQ(mouse.GetState().macros[3], block);

  mouse.ClearLog();
  ASSERT_TRUE(commands.SendButtonTable({}));
  // A button table is a report, then two pieces, at 30 and 50 ms.
  EXPECT_EQ(Times(), (std::vector<std::uint32_t>{0, 30, 50}));

  mouse.ClearLog();
  ASSERT_TRUE(commands.SendSensitivityTable({}));
  // The sensitivity table is sent as one 16-byte block, 10 ms after its report, with no 20 ms
  // piece gap.
  EXPECT_EQ(Times(), (std::vector<std::uint32_t>{0, 10}));
  const auto log = mouse.Log();
  EXPECT_EQ(log[1].payload.size(), 16u);

  mouse.ClearLog();
  ASSERT_TRUE(commands.SendLedColor(0));
  // An LED colour is a single report, with no data and no pause.
  EXPECT_EQ(mouse.Log().size(), 1u);
  ExpectNoViolations();
}

TEST_F(DeviceCommandsTest, AFailedReportSendsNoDataAndDoesNotWait) {
  // Each FailRequest(1) fails the announcing report of the next command.
  mouse.FailRequest(1);
  EXPECT_FALSE(commands.SendButtonTable({}));
  mouse.FailRequest(1);
  EXPECT_FALSE(commands.SendMacroBlock(0, {}));
  mouse.FailRequest(1);
  EXPECT_FALSE(commands.SendSensitivityTable({}));
  // Three logged requests, one failed report per command, and an unchanged clock show that neither
  // data nor the 10 ms pause followed.
  EXPECT_EQ(mouse.Log().size(), 3u);
  EXPECT_EQ(clock.TickCount(), 1000u);
}

TEST_F(DeviceCommandsTest, AFailedPieceStopsTheRestAndKeepsEarlierPiecesSent) {
  mouse.FailRequest(3);  // report, first piece, then the second piece fails
  EXPECT_FALSE(commands.SendMacroBlock(1, {}));
  const auto log = mouse.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].succeeded);
  EXPECT_TRUE(log[1].succeeded);
  EXPECT_FALSE(log[2].succeeded);
  // 1000 + 10 + 20 + 20 = 1050: the pauses up to and including the one before the failing piece
  // were slept, and none after it.
  EXPECT_EQ(clock.TickCount(), 1000u + 10 + 20 + 20);
}

TEST_F(DeviceCommandsTest, AClosedChannelFailsAtOnce) {
  channel.CloseDriver();
  mouse.ClearLog();
  const Bytes pieces(64, 0);
  EXPECT_FALSE(commands.SendLedColor(0));
  commands.SendLedMode(1, 1, 1);
  EXPECT_FALSE(commands.SendSensitivityTable({}));
  EXPECT_FALSE(commands.SendButtonTable({}));
  EXPECT_FALSE(commands.SendMacroBlock(0, {}));
  // SendChunked also refuses on a closed channel.
  EXPECT_FALSE(commands.SendChunked(pieces));
  const MacroRecord macro = MacroOf(1, {Press('A')});
  // Encoding into the block still works and returns its unit count, although the send fails.
  EXPECT_EQ(commands.EncodeMacro(0, &macro), 2);  // encoded all the same
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_EQ(clock.TickCount(), 1000u);
}

TEST_F(DeviceCommandsTest, ChunkedSizesAndSlotsOutsideTheRulesSendNothing) {
  const Bytes forty(40, 1), none;
  // A 40-byte input is refused, while an empty one succeeds with nothing sent.
  EXPECT_FALSE(commands.SendChunked(forty));
  EXPECT_TRUE(commands.SendChunked(none));
  // Slot 8 is refused before any request.
  EXPECT_FALSE(commands.SendMacroBlock(8, {}));
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_EQ(clock.TickCount(), 1000u);
}

TEST_F(DeviceCommandsTest, EncodeMacroSendsToTheSlotAndReturnsTheUnits) {
  const MacroRecord macro = MacroOf(1, {Press('A'), Delay(50), Release('A')});
  EXPECT_EQ(commands.EncodeMacro(5, &macro), 3);
  const MacroBlock block = mouse.GetState().macros[5];
  // The first two bytes hold loop count 1. Next comes the press with its 50 ms pause folded in (06
  // 04), then the release (81 04).
  EXPECT_EQ(ToHex(ByteView(block).first(8)), "0001060481040000");
  ExpectNoViolations();
}

TEST_F(DeviceCommandsTest, NoRecordSendsNothing) {
  // A null record yields 0 units and sends nothing.
  EXPECT_EQ(commands.EncodeMacro(0, nullptr), 0);
  EXPECT_TRUE(mouse.Log().empty());
}

}  // namespace
