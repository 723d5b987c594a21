// The one command-line switch: the start at logon.

#include <gtest/gtest.h>

#include "core/app/start_options.h"

// The tray switch counts only as a whole word led by "/" or "-", in any case, alone or among other
// words, with spaces around it or inside quotes. "/trayx", "/tra", a bare "tray", "x/tray",
// "//tray" and a quoted "/tray x" do not count.
TEST(StartOptions, OnlyTheTraySwitchAsAWordOfItsOwnCounts) {
  const struct {
    std::u16string_view commandLine;
    bool tray;
  } cases[] = {
      {u"", false},
      {u"/tray", true},
      {u"-tray", true},
      {u"/TRAY", true},
      {u"  /Tray  ", true},
      {u"\"/tray\"", true},
      {u"other /tray", true},
      {u"/tray other", true},
      {u"/trayx", false},
      {u"/tra", false},
      {u"tray", false},
      {u"x/tray", false},
      {u"\"/tray x\"", false},
      {u"//tray", false},
      {u"/", false},
  };
  // The failure message copies each char16_t unit into a char, which reads correctly only because
  // every command line here is ASCII.
  for (const auto& c : cases) {
    EXPECT_EQ(tarn::ParseStartOptions(c.commandLine).tray, c.tray)
        << std::string(c.commandLine.begin(), c.commandLine.end());
  }
}

// The program starting itself again after a change of language: which copy to wait for, the page and the
// Profile; anything out of range or not a number is ignored.
TEST(StartOptions, TheRestartSwitchesTakeInRangeNumbersOnly) {
  // Page 3 and profile 5 are taken, while page 5 and profile 6 are dropped. A ten-digit restart
  // number, a negative one, an empty value or a letter are all ignored. The name must be joined to
  // its number by "=", with no space and no extra letters, and any switch that is ignored reads as
  // 0.
  const struct {
    std::u16string_view commandLine;
    std::uint32_t restartAfter;
    int page;
    int profile;
  } cases[] = {
      {u"/restart=4242 /page=3 /profile=5", 4242, 3, 5},
      {u"-RESTART=7 -Page=1 -PROFILE=1 /tray", 7, 1, 1},
      {u"/restart=0 /page=0 /profile=0", 0, 0, 0},
      {u"/page=5 /profile=6", 0, 0, 0},
      {u"/restart=-1 /page=x /profile=", 0, 0, 0},
      {u"/restart=1234567890", 0, 0, 0},
      {u"/restart 12 /page 2", 0, 0, 0},
      {u"/restarts=12 /pages=2", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const tarn::StartOptions options = tarn::ParseStartOptions(c.commandLine);
    const std::string line(c.commandLine.begin(), c.commandLine.end());
    EXPECT_EQ(options.restartAfter, c.restartAfter) << line;
    EXPECT_EQ(options.page, c.page) << line;
    EXPECT_EQ(options.profile, c.profile) << line;
  }
  // The tray switch still counts when it comes after the restart switches.
  EXPECT_TRUE(tarn::ParseStartOptions(u"-RESTART=7 -Page=1 -PROFILE=1 /tray").tray);
}

// The restart's switches, as the running copy writes them, read back as it meant them.
TEST(StartOptions, TheRestartSwitchesReadBackAsWritten) {
  tarn::StartOptions written;
  written.restartAfter = 4242;
  written.page = 2;
  written.profile = 5;
  // The round trip runs with and without the tray switch, so writing it must not disturb the three
  // numbers.
  for (bool tray : {false, true}) {
    written.tray = tray;
    const tarn::StartOptions read = tarn::ParseStartOptions(tarn::RestartSwitches(written));
    EXPECT_EQ(read.restartAfter, 4242u);
    EXPECT_EQ(read.page, 2);
    EXPECT_EQ(read.profile, 5);
    EXPECT_EQ(read.tray, tray);
  }
}

namespace {

// A tray start ends quietly whether or not it is the first in this session. Otherwise the first
// start in this session wakes the running copy, and any other start tells another user.
TEST(StartOptions, ASecondStartWakesTheUsersCopyTellsAnotherUsersAndAtLogonSaysNothing) {
  const struct {
    bool tray, firstInThisSession;
    tarn::SecondStart expected;
  } cases[] = {
      {false, true, tarn::SecondStart::WakeFirst},
      {false, false, tarn::SecondStart::TellOtherUser},
      {true, true, tarn::SecondStart::EndQuietly},
      {true, false, tarn::SecondStart::EndQuietly},
  };
  for (const auto& c : cases) {
    tarn::StartOptions options;
    options.tray = c.tray;
    EXPECT_EQ(tarn::DecideSecondStart(options, c.firstInThisSession), c.expected)
        << "tray " << c.tray << ", in this session " << c.firstInThisSession;
  }
}

}  // namespace
