// The driver channel: request images, opening and closing, the event thread, the HID library.

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "shared/device_fixture.h"

using namespace tarn;

namespace {

// A request image from its non-zero bytes.
DriverRequest Image(std::map<std::size_t, std::uint8_t> bytes) {
  // Value-initialised, so every byte not named by the caller or the fixed bytes below is zero.
  DriverRequest image{};
  // The four bytes at 116 to 119 are written into every expected image, so each case lists only
  // the bytes that differ. They are assigned through the map, so they override any value a case
  // gives for those offsets.
  bytes[116] = 0x1B, bytes[117] = 0x5D, bytes[118] = 0x03, bytes[119] = 0x72;
  // The map visits offsets in ascending order, and each offset appears once, so the order of
  // writes does not change the result.
  for (const auto& [offset, value] : bytes) image[offset] = value;
  return image;
}

// Each case compares the whole image, so a stray byte at any offset fails the case, not only a
// wrong listed field.
TEST(DriverRequestImage, EveryTypeHasExactlyItsFields) {
  // Sixteen distinct values, so a shifted or reordered copy shows up in the data block case:
  // length 16 at offset 24 and the bytes at 32 to 47.
  const std::uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  struct Case {
    const char* name;
    DriverRequest built;
    DriverRequest expected;
  } cases[] = {
      {"report 0C 01 00 FF", MakeReportRequest({0x0C, 0x01, 0x00, 0xFF, 0, 0, 0, 0}),
       Image({{0, 8}, {24, 8}, {29, 0x03}, {30, 0x02}, {32, 0x0C}, {33, 0x01}, {35, 0xFF}})},
      {"register", MakeRegisterRequest(0x00000F2C), Image({{0, 1}, {172, 0x2C}, {173, 0x0F}})},
      {"unregister", MakeUnregisterRequest(), Image({{0, 2}})},
      {"setup", MakeSetupRequest(), Image({{0, 32}, {12, 0x04}, {14, 0x01}})},
      {"data block of 16", MakeDataBlockRequest(data),
       Image({{1, 1}, {24, 16}, {32, 1}, {33, 2}, {34, 3}, {35, 4}, {36, 5}, {37, 6}, {38, 7}, {39, 8},
              {40, 9}, {41, 10}, {42, 11}, {43, 12}, {44, 13}, {45, 14}, {46, 15}, {47, 16}})},
  };
  // Streaming the case name labels which request type produced a mismatch.
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

// A 100-byte input is cut to 84 bytes. Data starts at offset 32 (see the data block case), so the
// last byte written is 32 + 84 - 1 = 115, and the fixed bytes from 116 on stay intact.
TEST(DriverRequestImage, DataBlockNeverWritesPastItsArea) {
  const Bytes tooMuch(100, 0xAB);
  const DriverRequest request = MakeDataBlockRequest(tooMuch);
  // The length field records the truncated 84, not the 100 bytes passed in.
  EXPECT_EQ(ReadU32(request, kRequestLengthOffset), 84u);
  EXPECT_EQ(request[115], 0xAB);
  // Reading the vendor field after an oversized copy shows the copy stopped short of it.
  EXPECT_EQ(ReadU16(request, kRequestVendorOffset), kMouseVendorId);
}

// The event buffer is zero except for the same four bytes the request images carry, here at
// offsets 4 to 7.
TEST(DriverEventBuffer, StartsWithTheIdsOnly) {
  DriverEvent expected{};
  expected[4] = 0x1B, expected[5] = 0x5D, expected[6] = 0x03, expected[7] = 0x72;
  EXPECT_EQ(MakeDriverEventBuffer(), expected);
}

using DriverChannelTest = DeviceFixture;

// An empty callback is enough for the link, and opening needs the link already started.
TEST_F(DriverChannelTest, OpenStartsAndRegistersTheSemaphore) {
  ASSERT_TRUE(channel.StartDriverLink({}));
  ASSERT_TRUE(channel.OpenDriver());
  ASSERT_TRUE(channel.SendSetupRequest());
  const auto log = mouse.Log();
  // Exactly three requests: the start control and registration from OpenDriver, and the one setup
  // request.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].controlCode, kControlStart);
  // The start control's payload is checked byte for byte.
  EXPECT_EQ(log[0].payload, (Bytes{15, 0, 0, 0}));
  EXPECT_EQ(log[1].requestType, kRegisterRequest);
  EXPECT_EQ(log[2].requestType, kSetupRequest);
  EXPECT_TRUE(mouse.GetState().registered);
  EXPECT_EQ(mouse.GetState().setupRequests, 1u);
  // A non-zero value means the channel now holds the semaphore that was handed over at
  // registration.
  EXPECT_NE(channel.EventSemaphoreValue(), 0u);
  ExpectNoViolations();
}

TEST_F(DriverChannelTest, WithoutTheDriverEverySendFailsAtOnce) {
  mouse.Unplug();  // the driver's device is gone with its mouse
  // Starting the link does not touch the device, so it still succeeds with the mouse unplugged.
  ASSERT_TRUE(channel.StartDriverLink({}));
  EXPECT_FALSE(channel.OpenDriver());
  EXPECT_FALSE(channel.IsOpen());
  const std::uint8_t report[8] = {0x01, 0x01};
  EXPECT_FALSE(channel.SendReport(report));
  EXPECT_FALSE(channel.SendDataBlock(report));
  EXPECT_FALSE(channel.SendSetupRequest());
  EXPECT_FALSE(commands.SendButtonTable({}));
  EXPECT_FALSE(commands.SendSensitivityTable({}));
  // The fixture's clock still reads its starting 1000 ms, so no pacing sleep ran for any of the
  // failed commands.
  EXPECT_EQ(clock.TickCount(), 1000u);
  // Nothing reached the mouse, so each send failed on the closed channel before issuing a request.
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(DriverChannelTest, ARefusedRegistrationClosesTheHandle) {
  ASSERT_TRUE(channel.StartDriverLink({}));
  // Request 2 is the registration, since the start control is request 1.
  mouse.FailRequest(2);  // the start control goes through, the registration fails
  EXPECT_FALSE(channel.OpenDriver());
  EXPECT_FALSE(channel.IsOpen());
  // After the refusal the handle opened for the start control is closed again, so no handle leaks.
  EXPECT_EQ(mouse.OpenHandleCount(), 0u);
  ExpectNoViolations();
}

TEST_F(DriverChannelTest, OpenNeedsTheLinkStarted) {
  // Without StartDriverLink the open is refused before any device handle is taken.
  EXPECT_FALSE(channel.OpenDriver());
  EXPECT_EQ(mouse.OpenHandleCount(), 0u);
}

// A report must be exactly 8 bytes, and a data block from 1 to 84 bytes. Out-of-range sizes are
// refused before any request is sent, so the log stays empty.
TEST_F(DriverChannelTest, ReportsAndDataBlocksOfWrongSizeAreRefused) {
  OpenChannel();
  const Bytes seven(7, 1), nine(9, 1), none, tooLong(85, 1);
  EXPECT_FALSE(channel.SendReport(seven));
  EXPECT_FALSE(channel.SendReport(nine));
  EXPECT_FALSE(channel.SendReport(none));
  EXPECT_FALSE(channel.SendDataBlock(none));
  EXPECT_FALSE(channel.SendDataBlock(tooLong));
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(DriverChannelTest, CloseUnregistersBeforeClosingAndStopsTheEventThread) {
  OpenChannel();
  EXPECT_TRUE(channel.EventThreadRunning());
  EXPECT_TRUE(channel.CloseDriver());
  EXPECT_FALSE(channel.EventThreadRunning());
  EXPECT_FALSE(channel.IsOpen());
  const auto log = mouse.Log();
  // Closing sends one request only, the unregistration, and it must succeed before the handle is
  // closed.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].requestType, kUnregisterRequest);
  EXPECT_TRUE(log[0].succeeded);
  EXPECT_EQ(mouse.OpenHandleCount(), 0u);
  // A second close returns true and sends nothing, so closing an already closed channel is
  // harmless.
  EXPECT_TRUE(channel.CloseDriver());  // closing twice does nothing more
  EXPECT_EQ(mouse.Log().size(), 1u);
  ExpectNoViolations();
}

TEST_F(DriverChannelTest, HostEventButtonReachesTheCallbackThroughTheEventThread) {
  OpenChannel();
  ButtonTable table{};
  // The D3 byte in bits 16 to 23 of this entry is what the resulting event word carries in bits 8
  // to 15.
  table[4] = 0x00D30006;  // run a program
  table[5] = 0x00F40001;  // a mouse button: the mouse handles it alone
  ASSERT_TRUE(commands.SendButtonTable(table));
  // False means no event word was raised, since the mouse acts on this button itself.
  EXPECT_FALSE(mouse.PressButton(5));
  ASSERT_TRUE(mouse.PressButton(4));
  // Blocks until the event thread has passed one word to the fixture's callback.
  const auto words = events.WaitFor(1);
  ASSERT_EQ(words.size(), 1u);
  // Bit 30 and bits 14 and 15 mark a host event. The D3 from table[4] arrives in bits 8 to 15, and
  // D3 itself includes the C0 bits.
  EXPECT_EQ(words[0] & 0x4000C000u, 0x4000C000u);
  EXPECT_EQ(words[0] >> 8 & 0xFF, 0xD3u);
  EXPECT_TRUE(IsHostEventWord(words[0]));
  EXPECT_EQ(HostEventByte(words[0]), 0xD3);
  ExpectNoViolations();
}

TEST_F(DriverChannelTest, EveryEventIsFetchedOnceInOrder) {
  OpenChannel();
  // The middle word is not a host event, yet it is still delivered: the thread forwards every word
  // and does not filter.
  for (std::uint32_t word : {0x4000C100u, 0x12u, 0x4000CA00u}) ASSERT_TRUE(mouse.RaiseEvent(word));
  // The three words come back once each, in the order they were raised.
  EXPECT_EQ(events.WaitFor(3), (std::vector<std::uint32_t>{0x4000C100u, 0x12u, 0x4000CA00u}));
  EXPECT_FALSE(IsHostEventWord(0x12));
  // Clearing bit 14 leaves 0x40008000, which is rejected, so bit 30 alone is not enough.
  EXPECT_FALSE(IsHostEventWord(0x4000C000 & ~0x4000u));
}

TEST_F(DriverChannelTest, UnpluggingAndPluggingBackReopensTheChannel) {
  OpenChannel();
  mouse.Unplug();
  // Unplugging leaves the open handle stale, so sends fail until the channel is reopened.
  EXPECT_FALSE(channel.SendSetupRequest());  // the handle went stale with the mouse
  EXPECT_FALSE(channel.OpenDriver());        // not there yet
  mouse.Plug();
  ASSERT_TRUE(channel.OpenDriver());
  EXPECT_TRUE(channel.SendSetupRequest());
  // One handle after reopening shows the open closed the stale handle rather than keeping both.
  EXPECT_EQ(mouse.OpenHandleCount(), 1u);  // the stale handle was closed
  // An event after replugging proves the event thread works with the new handle.
  ASSERT_TRUE(mouse.RaiseEvent(0x4000CB00));
  EXPECT_EQ(events.WaitFor(1), std::vector<std::uint32_t>{0x4000CB00});
  ExpectNoViolations();
}

TEST_F(DriverChannelTest, ClosingAndOpeningAgainRestartsTheEventThread) {
  OpenChannel();
  // Close stops the event thread, so the open below must start a fresh one for events to flow.
  channel.CloseDriver();
  ASSERT_TRUE(channel.OpenDriver());
  EXPECT_TRUE(channel.EventThreadRunning());
  ASSERT_TRUE(mouse.RaiseEvent(0x4000C900));
  EXPECT_EQ(events.WaitFor(1), std::vector<std::uint32_t>{0x4000C900});
}

// The start callback runs once on each event thread the channel starts (a close and an open start a new one),
// on that thread, before the thread fetches events.
TEST_F(DriverChannelTest, EachEventThreadRunsTheStartCallbackOnItself) {
  std::mutex mutex;
  std::vector<std::thread::id> starts;
  // The second lambda is the start callback. It runs on the event threads, so its vector is
  // guarded by the mutex.
  ASSERT_TRUE(channel.StartDriverLink([this](std::uint32_t word) { events(word); }, [&] {
    std::lock_guard lock(mutex);
    starts.push_back(std::this_thread::get_id());
  }));
  ASSERT_TRUE(channel.OpenDriver());
  ASSERT_TRUE(mouse.RaiseEvent(0x4000C100));
  // Waiting for the first event guarantees the first thread ran its start callback, since the
  // callback runs before any fetch.
  ASSERT_EQ(events.WaitFor(1).size(), 1u);
  channel.CloseDriver();
  ASSERT_TRUE(channel.OpenDriver());
  ASSERT_TRUE(mouse.RaiseEvent(0x4000C200));
  // The second wait confirms that the thread started by the reopen also ran its callback before it
  // fetched this word.
  ASSERT_EQ(events.WaitFor(2).size(), 2u);
  // The mutex is held while reading, because the event thread could otherwise still be writing to
  // the vector.
  std::lock_guard lock(mutex);
  // Two starts, one per open, so the callback is not repeated per event.
  ASSERT_EQ(starts.size(), 2u);
  // Neither start ran on the test thread, so the callback runs on the event thread itself.
  EXPECT_NE(starts[0], std::this_thread::get_id());
  EXPECT_NE(starts[1], std::this_thread::get_id());
}

TEST_F(DriverChannelTest, HidLibraryIsLoadedAndCalledWithItsArguments) {
  ASSERT_TRUE(channel.StartDriverLink({}));
  // Opening the HID handle twice makes the channel close the first handle before it opens the
  // next.
  channel.OpenHidHandle();
  channel.OpenHidHandle();
  ASSERT_EQ(hid.calls.size(), 2u);
  // The arguments of the first call are compared as a whole array, so any changed argument fails.
  EXPECT_EQ(hid.calls[0], (std::array<std::uint32_t, 8>{0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000}));
  EXPECT_EQ(hid.closed, std::vector<HidHandle>{0x2A0});  // the first handle, before the second call
  // The channel reports the handle it holds after the second open.
  EXPECT_EQ(channel.HidDeviceHandle(), 0x2A0u);
}

// The channel lives in an inner scope, so every check after the braces sees the state left by its
// destructor.
TEST(DriverChannelLife, DestructionClosesEverythingItOpened) {
  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse(clock, semaphores);
  FakeHidLibrary hid;
  {
    DriverChannel channel(mouse, semaphores, hid);
    ASSERT_TRUE(channel.StartDriverLink({}));
    channel.OpenHidHandle();
    ASSERT_TRUE(channel.OpenDriver());
  }
  EXPECT_EQ(mouse.OpenHandleCount(), 0u);
  // Destruction unregisters from the mouse, not merely closing the handle.
  EXPECT_FALSE(mouse.GetState().registered);
  EXPECT_EQ(hid.closed, std::vector<HidHandle>{0x2A0});
  // The HID library is unloaded exactly once.
  EXPECT_EQ(hid.unloads, 1);
  // The semaphore's handle value no longer releases anything once the channel is gone.
  EXPECT_FALSE(semaphores.ReleaseByHandleValue(0x104));  // the semaphore is gone too
}

TEST(DriverChannelLife, StartFailsWithoutTheHidLibraryOrASemaphore) {
  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse(clock, semaphores);
  // A library that cannot be loaded makes the start fail, yet the event thread still starts.
  FakeHidLibrary missing(false);
  DriverChannel withoutLibrary(mouse, semaphores, missing);
  EXPECT_FALSE(withoutLibrary.StartDriverLink({}));
  EXPECT_TRUE(withoutLibrary.EventThreadRunning());  // the rest of the link is up
  FakeHidLibrary hid;
  // Only the next semaphore creation fails. With no semaphore, no event thread starts and opening
  // is refused.
  semaphores.FailNextCreate();
  DriverChannel withoutSemaphore(mouse, semaphores, hid);
  EXPECT_FALSE(withoutSemaphore.StartDriverLink({}));
  EXPECT_FALSE(withoutSemaphore.EventThreadRunning());
  EXPECT_FALSE(withoutSemaphore.OpenDriver());
}

}  // namespace
