// The virtual mouse as a strict device: what it refuses, what it keeps, what it reports.

#include <nlohmann/json.hpp>

#include "shared/device_fixture.h"

using namespace tarn;

namespace {

// Each test starts with a handle opened on the driver path. The helpers send every request through
// the one request control code with an empty output buffer, so a case chooses only the request's
// bytes.
class VirtualMouseTest : public DeviceFixture {
 protected:
  void SetUp() override {
    handle = mouse.Open(kDriverDevicePath);
    // A zero handle means the open was refused, and the ASSERT ends SetUp so no test body runs
    // without a handle.
    ASSERT_NE(handle, 0u);
  }
  bool Request(const DriverRequest& request) { return mouse.Control(handle, kControlRequest, request, {}); }
  bool Report(const Report& report) { return Request(MakeReportRequest(report)); }
  bool Data(std::size_t n) {
    // Every byte is 0x11, which is why a complete button table sent this way reads back as the
    // word 0x11111111.
    const Bytes data(n, 0x11);
    return Request(MakeDataBlockRequest(data));
  }
  DriverHandle handle = 0;
};

TEST_F(VirtualMouseTest, EveryFieldOutsideItsTableIsAViolation) {
  // Each case patches one byte of a request the mouse accepts, so each case breaks exactly one
  // rule. The untouched request passing at the end shows that the base itself was valid.
  const DriverRequest good = MakeReportRequest({0x01, 0x01});
  // base is taken by value, so each case patches its own copy and good stays intact.
  auto with = [&](std::size_t offset, std::uint8_t value, DriverRequest base) {
    base[offset] = value;
    return base;
  };
  struct Case {
    const char* name;
    DriverRequest request;
  } cases[] = {
      {"unknown type", with(0, 9, good)},
      {"byte 4", with(4, 1, good)},
      {"byte 11", with(11, 1, good)},
      {"setup word in a report", with(12, 4, good)},
      {"byte 16", with(16, 1, good)},
      {"length 9 in a report", with(24, 9, good)},
      {"report tag missing", with(29, 0, good)},
      {"report tag in a setup request", with(29, 3, MakeSetupRequest())},
      {"setup word missing", with(12, 0, MakeSetupRequest())},
      {"data after the report", with(40, 1, good)},
      {"data in an unregister request", with(32, 1, MakeUnregisterRequest())},
      {"vendor id", with(116, 0x1C, good)},
      {"product id", with(119, 0x73, good)},
      {"byte 150", with(150, 1, good)},
      {"semaphore in a report", with(172, 4, good)},
      {"register without a semaphore", MakeRegisterRequest(0)},
      {"byte 179", with(179, 1, good)},
      {"data block of 85 bytes", with(24, 85, MakeDataBlockRequest(Bytes(32, 1)))},
      {"empty data block", with(24, 0, MakeDataBlockRequest(Bytes(32, 0)))},
  };
  for (const auto& c : cases) {
    // Clearing before every request makes the expected count of one belong to that case alone.
    mouse.ClearLog();
    EXPECT_FALSE(Request(c.request)) << c.name;
    EXPECT_EQ(mouse.Violations().size(), 1u) << c.name;
  }
  mouse.ClearLog();
  EXPECT_TRUE(Request(good));
  ExpectNoViolations();
}

// Cases that announce a table wait 10 ms before sending data, a pause the next test shows is long
// enough, so only the size of the data is at fault.
TEST_F(VirtualMouseTest, ReportsAndDataOutsideTheProtocolAreViolations) {
  struct Case {
    const char* name;
    std::function<bool()> send;
  } cases[] = {
      {"unknown report", [&] { return Report({0x20, 0x01}); }},
      {"colour report with a tail", [&] { return Report({0x0C, 0x01, 1, 2, 3, 4}); }},
      {"mode report without 01", [&] { return Report({0x0D, 0x00, 1, 1, 1}); }},
      {"rate report with a tail", [&] { return Report({0x01, 0x01, 0, 0, 0, 0, 0, 1}); }},
      {"button table of the wrong length", [&] { return Report({0x12, 0x01, 0x00, 0x20, 0x00}); }},
      {"macro slot 8", [&] { return Report({0x13, 0x01, 0x08, 0x00, 0x02}); }},
      {"data nobody announced", [&] { return Data(32); }},
      {"button data in 16-byte pieces", [&] { Report(ButtonTableReport()); clock.Sleep(10); return Data(16); }},
      {"sensitivity data in 32 bytes", [&] { Report(SensitivityTableReport()); clock.Sleep(10); return Data(32); }},
      {"unknown control", [&] { return mouse.Control(handle, 0x222414, {}, {}); }},
      {"start with another value", [&] { const std::uint8_t v[4] = {14}; return mouse.Control(handle, kControlStart, v, {}); }},
  };
  for (const auto& c : cases) {
    mouse.ClearLog();
    EXPECT_FALSE(c.send()) << c.name;
    EXPECT_EQ(mouse.Violations().size(), 1u) << c.name;
    Report({0x01, 0x01});  // ends whatever the case left half sent
  }
}

// Requests that break the timing still return true, and the breach shows only as a counted
// violation.
TEST_F(VirtualMouseTest, DataTooSoonOrCutShortIsAViolation) {
  ASSERT_TRUE(Report(ButtonTableReport()));
  ASSERT_TRUE(Data(32));  // no pause after the report
  clock.Sleep(5);
  ASSERT_TRUE(Data(32));  // 5 ms after the previous piece
  EXPECT_EQ(mouse.Violations().size(), 2u);

  mouse.ClearLog();
  ASSERT_TRUE(Report(ButtonTableReport()));
  clock.Sleep(10);
  ASSERT_TRUE(Data(32));
  // A new report before the table's second 32-byte piece leaves the table unfinished, which counts
  // as one violation.
  ASSERT_TRUE(Report({0x01, 0x01}));  // the second half never came
  EXPECT_EQ(mouse.Violations().size(), 1u);
  EXPECT_EQ(mouse.GetState().buttons[0], 0x11111111u);  // from the complete table before
}

// The ExpectNoViolations after ClearLog shows that refused opens while unplugged, and requests on
// a stale handle, are not counted as violations. Only the open of another path and the second
// Close are.
TEST_F(VirtualMouseTest, OpenCloseAndPlugs) {
  EXPECT_EQ(mouse.Open(u"\\\\.\\other"), 0u);
  EXPECT_EQ(mouse.Violations().size(), 1u);
  mouse.ClearLog();

  ASSERT_TRUE(Report({0x01, 0x03}));
  mouse.Unplug();
  EXPECT_EQ(mouse.Open(kDriverDevicePath), 0u);
  EXPECT_FALSE(Report({0x01, 0x04}));
  mouse.Plug();
  EXPECT_FALSE(Report({0x01, 0x04}));  // a handle from before stays stale
  EXPECT_EQ(mouse.GetState().reportRate, 3);  // the mouse kept what it had
  mouse.Close(handle);
  EXPECT_EQ(mouse.OpenHandleCount(), 0u);
  ExpectNoViolations();
  mouse.Close(handle);
  EXPECT_EQ(mouse.Violations().size(), 1u);
}

TEST_F(VirtualMouseTest, PressesAreReportedOnlyForHostEventCodesWithARegistration) {
  // The mouse reports 16 buttons, so index 16 is out of range and PressButton refuses it, as it
  // refuses button 0.
  const ButtonTable buttons = {0x00F00001, 0x01C90006, 0, 0x00030007};
  ASSERT_TRUE(Report(ButtonTableReport()));
  clock.Sleep(30);
  // The 64-byte encoded table goes in two 32-byte pieces with pauses before and between them,
  // since pieces sent sooner are violations.
  for (std::size_t at = 0; at < 64; at += 32) {
    ASSERT_TRUE(Request(MakeDataBlockRequest(ByteView(EncodeButtonTable(buttons)).subspan(at, 32))));
    clock.Sleep(20);
  }
  EXPECT_FALSE(mouse.PressButton(1));  // nobody registered
  auto semaphore = semaphores.Create(0, 8000);
  ASSERT_TRUE(Request(MakeRegisterRequest(semaphore->HandleValue())));
  EXPECT_FALSE(mouse.PressButton(0));
  EXPECT_FALSE(mouse.PressButton(16));
  ASSERT_TRUE(mouse.PressButton(1));
  // Wait(0) returns at once only if the press had already signalled the registered semaphore.
  ASSERT_TRUE(semaphore->Wait(0));

  DriverEvent event = MakeDriverEventBuffer();
  ASSERT_TRUE(mouse.Control(handle, kControlFetchEvent, event, event));
  EXPECT_EQ(ReadU32(event, 0), 0x4000C900u);
  EXPECT_EQ(ReadU16(event, 4), kMouseVendorId);
  EXPECT_FALSE(mouse.Control(handle, kControlFetchEvent, event, event));  // nothing pending
  DriverEvent dirty = MakeDriverEventBuffer();
  dirty[30] = 1;
  // The refused presses and the empty fetch count no violation; only the buffer with a nonzero
  // byte does, hence the count of one.
  EXPECT_FALSE(mouse.Control(handle, kControlFetchEvent, dirty, dirty));
  EXPECT_EQ(mouse.Violations().size(), 1u);
}

TEST_F(VirtualMouseTest, StateAsJson) {
  ASSERT_TRUE(Report(LedColorReport(0x00112233)));
  // The mode field holds the hex of the last mode report's bytes and stays empty until one
  // arrives. Rate stays 0 because no rate report was sent.
  EXPECT_EQ(nlohmann::json::parse(mouse.StateJson())["mode"], "") << "no mode report yet";
  ASSERT_TRUE(Report(LedModeReport(2, 10, 2)));
  const auto json = nlohmann::json::parse(mouse.StateJson());
  EXPECT_EQ(json["color"], "0c01223311000000");
  EXPECT_EQ(json["mode"], "0d01020a02000000");
  EXPECT_EQ(json["buttons"].size(), 16u);
  EXPECT_EQ(json["slots"].size(), 0u);
  EXPECT_EQ(json["rate"], 0);
}

TEST_F(VirtualMouseTest, LogAsJsonKeepsTheLatestRequests) {
  ASSERT_TRUE(Report(LedColorReport(0x00112233)));
  // FailRequest(1) makes the next request fail. The log keeps failed requests too, with ok false.
  mouse.FailRequest(1);
  clock.Sleep(7);
  EXPECT_FALSE(Report(LedModeReport(2, 10, 2)));
  const auto all = nlohmann::json::parse(mouse.LogJson(100));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["ok"], true);
  EXPECT_EQ(all[1]["ok"], false);
  // Times come from the fake clock, so the gap equals the 7 ms slept exactly.
  EXPECT_EQ(all[1]["time"].get<std::uint32_t>() - all[0]["time"].get<std::uint32_t>(), 7u);
  EXPECT_EQ(all[1]["code"], kControlRequest);
  EXPECT_EQ(all[1]["type"], 8) << "a report";
  // LogJson(n) keeps the newest n entries, so with 1 it holds only the failed request.
  const auto last = nlohmann::json::parse(mouse.LogJson(1));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0], all[1]);
}

}  // namespace
