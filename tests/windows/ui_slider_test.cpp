// Sliders and the progress bar, with the staged thumb picture and real mouse messages.

#include <gtest/gtest.h>
#include <windows.h>

#include "core/layout/skin_files.h"
#include "win/controls/control_messages.h"
#include "win/controls/png_slider.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;
namespace F = tarn::layout::skin_files;

namespace {

// A red-green-blue style slider: bar (496, 73)-(662, 88), range 0..255, clicks across x 500..657.
class Slider : public ::testing::Test {
 protected:
  // Creates the bar as control 0x302 of the host. The click span is set in owner x, and the value
  // range and drag limits are all 0..255. The 166 by 15 background matches the bar's rect (662 -
  // 496 by 88 - 73).
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(
        bar.Create(F::SkinPath(StageFolder(), F::kIconFolder, F::kSliderThumb), host, 0x302, RECT{496, 73, 662, 88}));
    bar.clickLeft = 500, bar.clickRight = 657;
    bar.minimum = 0, bar.maximum = 255;
    bar.thumb.minimum = bar.thumb.lowerLimit = 0;
    bar.thumb.maximum = bar.thumb.upperLimit = 255;
    bar.SetBackground(SolidBitmap(166, 15, RGB(30, 30, 30)));
  }
  // The thumb's rect comes in screen coordinates, so both corners are mapped from the screen
  // (nullptr) into the bar; 0 is the bar's far left.
  int ThumbLeft() {
    RECT r = bar.thumb.GetWindowRect();
    MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&r), 2);
    return r.left;
  }
  // Values the owner was told, in order.
  std::vector<WPARAM> Reported() {
    // Queued messages are handled first, so every change notice has reached the host before its
    // record is read.
    PumpPending();
    std::vector<WPARAM> values;
    for (const auto& r : host.Of(SliderChangeMessage)) {
      EXPECT_EQ(r.lParam, 0x302) << "the bar's control id";
      values.push_back(r.wParam);
    }
    return values;
  }
  HostWindow host;
  CPngHSliderBar bar;
};

// A bottom of 15 equals the bar's height, and the tab-stop style lets the thumb take focus from
// the keyboard.
TEST_F(Slider, ThumbTakesItsSizeFromThePictureAndSitsOnTheBottomEdge) {
  EXPECT_EQ(bar.ThumbWidth(), F::kSliderThumbSize.width);
  EXPECT_EQ(bar.ThumbHeight(), F::kSliderThumbSize.height);
  RECT r = bar.thumb.GetWindowRect();
  MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.bottom, 15);
  EXPECT_EQ(GetWindowLongPtrW(bar.thumb, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
}

TEST_F(Slider, ThumbShapeLeavesOutTheTransparentCorners) {
  // GetWindowRgn copies the thumb's shape into a region that already exists, so an empty one is
  // made to receive it; ERROR would mean the thumb has no shape set.
  Region shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(bar.thumb, shape.Get()), ERROR);
  EXPECT_FALSE(PtInRegion(shape.Get(), 0, 0));
  EXPECT_TRUE(PtInRegion(shape.Get(), F::kSliderThumbSize.width / 2, F::kSliderThumbSize.height / 2));
}

TEST_F(Slider, SetPosPlacesTheThumbAndReplacesOutOfRangeByTheMinimum) {
  // travel is the span the thumb's left edge can cover, and a value lands at travel * value / 255
  // with integer division. The values 256, 1000 and -1 are stored as 0 and put the thumb at the
  // left end.
  const int travel = 166 - F::kSliderThumbSize.width;
  struct Case { int value, stored, left; };
  for (const Case& c : {Case{0, 0, 0}, Case{255, 255, travel}, Case{128, 128, travel * 128 / 255},
                        Case{256, 0, 0}, Case{1000, 0, 0}, Case{-1, 0, 0}}) {
    bar.thumb.SetPos(c.value);
    EXPECT_EQ(bar.thumb.GetPos(), c.stored) << c.value;
    EXPECT_EQ(ThumbLeft(), c.left) << c.value;
  }
}

TEST_F(Slider, DraggingPastEitherEndStopsAtTheEndAndReportsItsValue) {
  bar.thumb.SetPos(100);
  // Pressing at (3, 5) in the thumb's own coordinates captures the mouse. Moves of 1000 pixels
  // either way stop at the ends and report 255, then 0. After the release the capture is gone, so
  // the last move adds nothing.
  SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 5));
  EXPECT_EQ(GetCapture(), bar.thumb.GetSafeHwnd());
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(3 + 1000, 5));
  EXPECT_EQ(ThumbLeft(), 166 - F::kSliderThumbSize.width);
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(3 - 1000, 5));
  EXPECT_EQ(ThumbLeft(), 0);
  SendMessageW(bar.thumb, WM_LBUTTONUP, 0, Point(3, 5));
  EXPECT_NE(GetCapture(), bar.thumb.GetSafeHwnd());
  SendMessageW(bar.thumb, WM_MOUSEMOVE, 0, Point(50, 5));
  EXPECT_EQ(Reported(), (std::vector<WPARAM>{255, 0})) << "moves after the release do nothing";
}

TEST_F(Slider, DragIsHeldWithinTheLimits) {
  // The limits 10..200 sit inside the 0..255 range, so drags far past either side stop and report
  // at the limits.
  bar.thumb.lowerLimit = 10, bar.thumb.upperLimit = 200;
  bar.thumb.SetPos(100);
  SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 5));
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(500, 5));
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, Point(-500, 5));
  SendMessageW(bar.thumb, WM_LBUTTONUP, 0, Point(3, 5));
  EXPECT_EQ(Reported(), (std::vector<WPARAM>{200, 10}));
}

TEST_F(Slider, ClickOnTheBarMapsTheOwnerXToAValue) {
  struct Case { int ownerX; WPARAM value; };
  // 497 lies on the bar but left of the click span and gives 0, and 661 gives 255. 578 gives 78 *
  // 255 / 157 = 126 after integer division.
  const Case cases[] = {{500, 0}, {497, 0}, {657, 255}, {661, 255}, {578, (578 - 500) * 255 / 157}};
  for (const Case& c : cases) {
    host.received.clear();
    // The bar takes x in its own client area, so its left edge in the owner, 496, is subtracted.
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, Point(c.ownerX - 496, 7));
    EXPECT_EQ(Reported(), std::vector<WPARAM>{c.value}) << c.ownerX;
    EXPECT_EQ(bar.thumb.GetPos(), static_cast<int>(c.value)) << c.ownerX;
  }
}

// When the thumb picture can't be read, Create still succeeds and leaves a zero-width thumb. The
// click and the paint request are only expected to return.
TEST(SliderWithoutPicture, UnreadableThumbGivesAnEmptyThumb) {
  HostWindow host;
  ASSERT_TRUE(host.Open());
  CPngHSliderBar bar;
  ASSERT_TRUE(bar.Create(L"Z:\\no\\such\\Slider.png", host, 512, RECT{144, 249, 351, 266}));
  EXPECT_EQ(bar.ThumbWidth(), 0);
  RECT r = bar.thumb.GetClientRect();
  EXPECT_EQ(r.right, 0);
  SendMessageW(bar, WM_LBUTTONDOWN, 0, Point(50, 5));  // still answers clicks
  Canvas canvas(207, 17);
  SendMessageW(bar.thumb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
}

class ProgressBar : public ::testing::Test {
 protected:
  static constexpr COLORREF kEmpty = RGB(10, 20, 30), kFull = RGB(21, 140, 185);
  void SetUp() override {
    ASSERT_TRUE(EnsureGdiplus());
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(bar.Create(host, RECT{35, 47, 295, 56}));
    // Pictures of the whole window; the bar takes the area under it.
    Gdiplus::Bitmap background(330, 76, PixelFormat32bppARGB), fill(330, 76, PixelFormat32bppARGB);
    Gdiplus::Graphics(&background).Clear(Gdiplus::Color(255, GetRValue(kEmpty), GetGValue(kEmpty), GetBValue(kEmpty)));
    Gdiplus::Graphics(&fill).Clear(Gdiplus::Color(255, GetRValue(kFull), GetGValue(kFull), GetBValue(kFull)));
    // Both pictures cover the whole 330 by 76 window; the offset (35, 47) and the size 260 by 9
    // tell the bar which part lies under it.
    bar.SetImages(&fill, &background, 35, 47, 260, 9);
  }
  // Columns drawn with the fill, counted along the middle row.
  int FilledColumns() {
    // Paints the bar into a canvas of its own size and reads row 4, the middle of 9 rows; any
    // pixel that is neither colour fails the test.
    Canvas canvas(260, 9);
    SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    int filled = 0;
    for (int x = 0; x < 260; ++x) {
      COLORREF p = canvas.Pixel(x, 4);
      if (p == kFull) ++filled;
      else EXPECT_EQ(p, kEmpty) << x;
    }
    return filled;
  }
  HostWindow host;
  CPngHProgressBar bar;
};

TEST_F(ProgressBar, FillFollowsTheValue) {
  EXPECT_EQ(GetDlgCtrlID(bar), 769);
  struct Case { int minimum, maximum, value, filled; };
  // 5 of 10 fills 130 of 260 columns, and 33 of 100 fills 85 (85.8 cut down). 101 and -1 are held
  // at full and empty, and the empty range 5..5 fills nothing.
  const Case cases[] = {{0, 10, 0, 0}, {0, 10, 10, 260}, {0, 10, 5, 130}, {0, 100, 33, 85},
                        {0, 100, 101, 260}, {0, 100, -1, 0}, {5, 5, 5, 0}};
  for (const Case& c : cases) {
    bar.minimum = c.minimum, bar.maximum = c.maximum, bar.value = c.value;
    EXPECT_EQ(FilledColumns(), c.filled) << c.value << " of " << c.minimum << ".." << c.maximum;
  }
}

}  // namespace
