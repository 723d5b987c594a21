// The main window's version line: the build's one version number in the language file's text.

#include <gtest/gtest.h>

#include "core/app/version_text.h"

TEST(VersionText, TheBuildsVersionTakesThePlaceholderOrFollowsTheText) {
  const struct {
    std::u16string_view text;
    std::u16string_view expected;
  } cases[] = {
      {u"Software version %s", u"Software version 1.2.3"},
      {u"Version %s du logiciel", u"Version 1.2.3 du logiciel"},
      {u"100%% %s", u"100%% 1.2.3"},
      // An older language file with a number of its own: the build's number follows it.
      {u"Software version 1.0", u"Software version 1.0 1.2.3"},
      {u"", u"1.2.3"},
      {u"%d %s %s", u"%d 1.2.3 %s"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::VersionText(c.text, u"1.2.3"), c.expected);
}
