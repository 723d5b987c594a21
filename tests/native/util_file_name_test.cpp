// File names as Windows compares them: without regard to case.

#include <gtest/gtest.h>

#include "core/util/text.h"

namespace {

TEST(SameFileName, IgnoresCaseInTheScriptsProgramNamesAreWrittenIn) {
  const struct {
    const char16_t* a;
    const char16_t* b;
    bool same;
  } cases[] = {
      {u"game.exe", u"GAME.EXE", true},
      {u"Game.exe", u"game.exe", true},
      {u"game.exe", u"game.ex", false},
      {u"game.exe", u"games.exe", false},
      {u"", u"", true},
      {u"\u00FCber.exe", u"\u00DCBER.EXE", true},           // Latin-1: ü Ü
      {u"\u0161kola.exe", u"\u0160KOLA.exe", true},          // Latin Extended-A: š Š
      {u"\u0142\u00F3d\u017A.exe", u"\u0141\u00D3D\u0179.exe", true},  // ł ó ź
      {u"\u0438\u0433\u0440\u0430.exe", u"\u0418\u0413\u0420\u0410.exe", true},  // игра ИГРА
      {u"\u0451\u0436.exe", u"\u0401\u0416.exe", true},      // ё Ё
      {u"\u03B1\u03C9.exe", u"\u0391\u03A9.exe", true},      // αω ΑΩ
      {u"\u00F7.exe", u"\u00D7.exe", false},                 // ÷ and × are no letters
      {u"\u0131.exe", u"I.exe", false},                      // the dotless i stays itself
      {u"\u0130.exe", u"\u0131.exe", false},
      {u"\u30B2\u30FC\u30E0.exe", u"\u30B2\u30FC\u30E0.EXE", true},  // ゲーム: no case of its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tarn::SameFileName(c.a, c.b), c.same) << tarn::ToUtf8(c.a) << " / " << tarn::ToUtf8(c.b);
    EXPECT_EQ(tarn::SameFileName(c.b, c.a), c.same) << tarn::ToUtf8(c.b) << " / " << tarn::ToUtf8(c.a);
  }
}

}  // namespace
