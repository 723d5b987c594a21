// The display scale: which picture scale a DPI gets, which scale lets the window fit, and the one scaling of
// the layout's geometry (rounded so that touching rectangles keep touching).

#include <gtest/gtest.h>

#include "core/layout/main_window.h"
#include "core/layout/scale.h"

namespace L = tarn::layout;

TEST(DisplayScale, EveryDpiGetsTheNearestPictureScale) {
  struct Case { int dpi, percent; };
  const Case cases[] = {
      {96, 100},  {120, 125}, {144, 150}, {168, 175}, {192, 200}, {240, 250}, {288, 300},
      {72, 100},                // smaller than any: the smallest
      {110, 125}, {108, 100},   // 114.6 % is nearer 125; 112.5 % is as near to both: the smaller
      {216, 200},               // 225 %: as near to 200 and 250, the smaller
      {336, 300}, {480, 300},   // 350 % and 500 %: the largest made
  };
  for (const Case& c : cases) EXPECT_EQ(L::ScaleForDpi(c.dpi).percent, c.percent) << c.dpi;
}

TEST(DisplayScale, TheWindowTakesTheLargestScaleThatFitsItsMonitor) {
  const L::Size window = L::main_window::kSize;  // 822 x 544
  struct Case { int dpi; L::Size room; int percent; };
  const Case cases[] = {
      {192, {3800, 2100}, 200},  // room enough: the display's own
      {192, {1600, 1000}, 175},  // 1644 x 1088 would not fit; 1439 x 952 does
      {144, {1280, 984}, 150},   // 1233 x 816
      {144, {1200, 984}, 125},   // too narrow for 1233
      {288, {2560, 1400}, 250},  // a 1440p laptop at 300 %: 2466 x 1632 too high
      {96, {800, 600}, 100},     // nothing fits: the smallest, at its top-left corner
      {120, {1028, 680}, 125},   // 1028 x 680 exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(L::FittingScale(c.dpi, window, c.room).percent, c.percent) << c.dpi << " " << c.room.width;
}

TEST(DisplayScale, LengthsRoundHalfAwayFromZeroAndEdgesKeepTouching) {
  const L::Scale s125{125}, s150{150}, s175{175};
  struct Case { L::Scale scale; int length, scaled; };
  const Case cases[] = {
      {s125, 822, 1028}, {s125, 544, 680}, {s150, 822, 1233}, {s175, 822, 1439}, {L::Scale{200}, 544, 1088},
      {s125, 46, 58},    // 57.5 rounds up
      {s125, -11, -14},  // a font height given as a negative number: 13.75 away from zero
      {s150, -11, -17},  // 16.5
      {s175, 1, 2},      // 1.75
      {s125, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scale(c.length), c.scaled) << c.scale.percent << " " << c.length;
  // Two page tabs' neighbouring rectangles and the window at 175 %.
  const L::Rect a{93, 56, 130, 86}, b{130, 56, 145, 86};
  EXPECT_EQ(s175(a).right, s175(b).left);
  EXPECT_EQ(s175(L::Rect{0, 0, 822, 544}).Width(), 1439);
  EXPECT_EQ(L::Scale{200}.Dpi(), 192);
}

TEST(DisplayScale, APointerPositionMapsBackToTheLayoutPixelItFallsIn) {
  for (int percent : L::kPictureScales) {
    const L::Scale s{percent};
    for (int x = 0; x < 900; ++x) {
      // Every layout pixel's first scaled pixel maps back to it, and so does its last.
      const int first = s(x), next = s(x + 1);
      if (next == first) continue;  // only below 100 %, which is never made
      EXPECT_EQ(s.Unscale(first), x) << percent << " " << x;
      EXPECT_EQ(s.Unscale(next - 1), x) << percent << " " << x;
    }
  }
}
