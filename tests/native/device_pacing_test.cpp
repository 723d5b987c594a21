// The mouse's minimum gaps (10 ms after an announcing report, 20 ms before each data piece) hold whatever the
// system's sleep does: exact, ended early (Windows may end a sleep below its timer's resolution) or late.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/device/device_commands.h"
#include "core/device/driver_channel.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/portable_semaphores.h"
#include "virtual_mouse/virtual_mouse.h"

namespace {

// Time in microseconds; each sleep passes `percent` of what was asked, at least 100 us, plus `lateUs`.
class SteppingClock final : public tarn::ClockPort {
 public:
  SteppingClock(int percent, std::uint64_t lateUs) : percent_(percent), lateUs_(lateUs) {}
  void Sleep(std::uint32_t milliseconds) override {
    ++sleeps;
    now_ += std::max<std::uint64_t>(100, std::uint64_t(milliseconds) * 10 * std::uint64_t(percent_)) + lateUs_;
  }
  std::uint32_t TickCount() override { return std::uint32_t(now_ / 1000); }
  std::uint64_t Microseconds() override { return now_; }
  int sleeps = 0;

 private:
  int percent_;
  std::uint64_t lateUs_;
  std::uint64_t now_ = 5'300;  // not on a millisecond boundary
};

struct ClockCase {
  const char* name;
  int percent;
  std::uint64_t lateUs;
};

// Every kind of request a write sends with a gap before it, against each kind of sleep.
TEST(DevicePacing, EveryGapOfAWriteHoldsHoweverTheSleepEnds) {
  const ClockCase clocks[] = {{"exact", 100, 0},
                              {"ended at one tenth", 10, 0},
                              {"ended after 1 ms whatever was asked", 0, 900},
                              {"late by 7 ms", 100, 7'000}};
  for (const ClockCase& c : clocks) {
    SCOPED_TRACE(c.name);
    SteppingClock clock(c.percent, c.lateUs);
    tarn::PortableSemaphores semaphores;
    tarn::VirtualMouse mouse(clock, semaphores);
    tarn::FakeHidLibrary hid;
    tarn::DriverChannel channel(mouse, semaphores, hid);
    tarn::DeviceCommands commands(channel, clock);
    ASSERT_TRUE(channel.StartDriverLink({}));
    ASSERT_TRUE(channel.OpenDriver());

    tarn::ButtonTable buttons{};
    buttons[0] = 0x00F00001;
    tarn::MacroBlock macro{};
    macro[0] = 1;
    const int sleepsBefore = clock.sleeps;
    EXPECT_TRUE(commands.SendButtonTable(buttons));
    EXPECT_TRUE(commands.SendMacroBlock(0, macro));
    EXPECT_TRUE(commands.SendSensitivityTable(tarn::SensitivityTable{2, 4, 8}));
    for (const auto& violation : mouse.Violations()) ADD_FAILURE() << violation;
    EXPECT_EQ(mouse.GetState().buttons[0], 0x00F00001u);

    // 1 + 2 pauses for the button table, 1 + 16 for the macro slot, 1 for the sensitivity table.
    constexpr int kPauses = 21;
    if (c.percent < 100) EXPECT_GT(clock.sleeps - sleepsBefore, kPauses) << "an early sleep is slept again";
    else EXPECT_EQ(clock.sleeps - sleepsBefore, kPauses) << "a full sleep is not repeated";
  }
}

// The virtual mouse still refuses a gap cut short, so the table above can fail.
TEST(DevicePacing, TheMouseFlagsAShortGap) {
  SteppingClock clock(10, 0);
  tarn::PortableSemaphores semaphores;
  tarn::VirtualMouse mouse(clock, semaphores);
  tarn::FakeHidLibrary hid;
  tarn::DriverChannel channel(mouse, semaphores, hid);
  ASSERT_TRUE(channel.StartDriverLink({}));
  ASSERT_TRUE(channel.OpenDriver());
  ASSERT_TRUE(channel.SendReport(tarn::SensitivityTableReport()));
  clock.Sleep(tarn::kPauseAfterAnnounce);  // one plain sleep, ended at a tenth
  channel.SendDataBlock(tarn::SensitivityTable{2, 4, 8});
  ASSERT_EQ(mouse.Violations().size(), 1u);
  EXPECT_NE(mouse.Violations()[0].find("10 ms needed"), std::string::npos) << mouse.Violations()[0];
}

}  // namespace
