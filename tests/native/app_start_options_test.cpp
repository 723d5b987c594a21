// The one command-line switch: the start at logon.

#include <gtest/gtest.h>

#include "core/app/start_options.h"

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
  for (const auto& c : cases) {
    EXPECT_EQ(tarn::ParseStartOptions(c.commandLine).tray, c.tray)
        << std::string(c.commandLine.begin(), c.commandLine.end());
  }
}
