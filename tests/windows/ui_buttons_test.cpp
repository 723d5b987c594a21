// The picture buttons driven with real window messages under Wine.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "core/layout/main_window.h"
#include "win/controls/color_btn.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/res/resource.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;
namespace M = tarn::layout::main_window;

namespace {

// Tests the picture-button controls by creating them in a host window, sending them real window
// messages, drawing them into an off-screen canvas and reading pixels back. The bitmap fixture
// gives its button four source pictures that differ only inside the button's rectangle, so one
// sampled colour tells which picture was chosen. The tab fixture shapes a button by the first
// profile-tab outline and compares its drawing with the resource bitmaps. Hover is driven by
// WM_MOUSEMOVE and seen through IsHover and mouse capture, and messages posted to the host are
// read only after PumpPending.
constexpr COLORREF kNormal = RGB(200, 0, 0), kHover = RGB(0, 200, 0), kPressed = RGB(0, 0, 200),
                   kDisabled = RGB(120, 120, 120);

// Four owner pictures, each coloured only at the button's place, so a wrong cut shows black.
class BitmapButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(200, 100));
    // Each picture covers the host's 200 by 100 client area and is black everywhere except a patch
    // at kRect in its state colour.
    for (auto [picture, colour] : {std::pair{&normal, kNormal}, {&hover, kHover}, {&pressed, kPressed},
                                   {&disabled, kDisabled}}) {
      *picture = SolidBitmap(200, 100, RGB(0, 0, 0));
      Bitmap patch = SolidBitmap(kRect.right - kRect.left, kRect.bottom - kRect.top, colour);
      MemoryDc to(nullptr), from(nullptr);
      SelectScope a(to.Get(), picture->Get()), b(from.Get(), patch.Get());
      // 30 by 20 is kRect's width and height (40 - 10, 30 - 10), so the patch exactly covers the
      // button's place.
      BitBlt(to.Get(), kRect.left, kRect.top, 30, 20, from.Get(), 0, 0, SRCCOPY);
    }
    ASSERT_TRUE(button.Create(kRect, host));
    // The source rectangle is kRect itself, so the button cuts its images from the same owner
    // coordinates it occupies.
    button.SetBitmaps(normal.Get(), hover.Get(), pressed.Get(), disabled.Get(), kRect.left, kRect.top, kRect.right,
                      kRect.bottom);
  }
  // Draws the button in the given owner-draw state into a canvas of its own size, checks two
  // opposite corners agree, and returns the centre pixel as the picture's colour.
  COLORREF Look(UINT state) {
    Canvas canvas(30, 20);
    RenderItem(host, button, state, canvas);
    EXPECT_EQ(canvas.Pixel(0, 0), canvas.Pixel(29, 19)) << "one image fills the button";
    return canvas.Pixel(15, 10);
  }
  // wParam 0 means no mouse button is held, which matters because a held button does not start a
  // hover.
  void HoverOver(CGDIBitmapBtn& b, int x = 5, int y = 5) { SendMessageW(b, WM_MOUSEMOVE, 0, Point(x, y)); }

  static constexpr RECT kRect{10, 10, 40, 30};
  HostWindow host;
  Bitmap normal, hover, pressed, disabled;
  CGDIBitmapBtn button;
};

TEST_F(BitmapButton, ImageFollowsTheFirstRuleThatHolds) {
  struct Case {
    const char* what;
    bool checkMode, checked, hovered, hoverEnabled;
    UINT state;
    COLORREF expected;
  };
  // Together the rows fix the precedence: hover beats disabled, a checked button in check mode
  // shows the pressed picture even while hovered, and check mode ignores ODS_SELECTED.
  const Case cases[] = {
      {"plain", false, false, false, true, 0, kNormal},
      {"pushed", false, false, false, true, ODS_SELECTED, kPressed},
      {"hovered", false, false, true, true, 0, kHover},
      {"hover switched off", false, false, true, false, 0, kNormal},
      {"disabled", false, false, false, true, ODS_DISABLED, kDisabled},
      {"hovered beats disabled", false, false, true, true, ODS_DISABLED, kHover},
      {"checked", true, true, false, true, 0, kPressed},
      {"checked while hovered", true, true, true, true, 0, kPressed},
      {"check mode hides the push", true, false, false, true, ODS_SELECTED, kNormal},
  };
  for (const Case& c : cases) {
    button.checkMode = c.checkMode;
    button.hoverEnabled = c.hoverEnabled;
    button.SetChecked(c.checked);
    if (c.hovered) HoverOver(button);
    EXPECT_EQ(button.IsHover(), c.hovered) << c.what;
    EXPECT_EQ(Look(c.state), c.expected) << c.what;
    // The next case expects IsHover to match its own flag, so these calls must end any hover and
    // capture this case started.
    SendMessageW(button, WM_KILLFOCUS, 0, 0);
    ReleaseCapture();
  }
}

TEST_F(BitmapButton, MissingSourceKeepsThePreviousImageAndStylesAreCleared) {
  Bitmap other = SolidBitmap(200, 100, RGB(9, 9, 9));
  // Only the pressed source is replaced, so the null sources must leave the normal picture from
  // SetUp in place.
  button.SetBitmaps(nullptr, nullptr, other.Get(), nullptr, 10, 10, 40, 30);
  EXPECT_EQ(Look(0), kNormal);
  EXPECT_EQ(Look(ODS_SELECTED), RGB(9, 9, 9));
  // The created button carries neither tab stop nor border and has control ID 0.
  LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
  EXPECT_FALSE(style & (WS_TABSTOP | WS_BORDER));
  EXPECT_EQ(GetDlgCtrlID(button), 0);
}

TEST_F(BitmapButton, CaptionColourFollowsTheState) {
  button.SetCaption(L"IIIIIIII");
  button.captionNormal = RGB(255, 255, 0);
  button.captionPressed = RGB(0, 255, 255);
  struct Case { UINT state; COLORREF caption, background; };
  for (const Case& c : {Case{0, RGB(255, 255, 0), kNormal}, Case{ODS_SELECTED, RGB(0, 255, 255), kPressed},
                        Case{ODS_DISABLED, CGDIBitmapBtn::kCaptionDisabled, kDisabled}}) {
    Canvas canvas(30, 20);
    RenderItem(host, button, c.state, canvas);
    // Pixels taken by the caption are nearer its colour than the image's (the font is smoothed).
    int left = -1;
    // Scans columns left to right and stops after the first column holding a caption-coloured
    // pixel; left stays -1 if none is found, which fails the check below.
    for (int x = 0; x < 30 && left < 0; ++x)
      for (int y = 0; y < 20; ++y) {
        COLORREF p = canvas.Pixel(x, y);
        auto distance = [p](COLORREF q) {
          return std::abs(GetRValue(p) - GetRValue(q)) + std::abs(GetGValue(p) - GetGValue(q)) +
                 std::abs(GetBValue(p) - GetBValue(q));
        };
        // Example: over kNormal with a yellow caption, a pixel (230, 150, 0) is 130 from the
        // caption and 180 from the background, so it counts as caption.
        if (distance(c.caption) < distance(c.background)) left = x;
      }
    EXPECT_GE(left, 8) << "caption in its colour, from left + 8, state " << c.state;
  }
}

TEST_F(BitmapButton, HoverMovesToTheNeighbourWithoutBothLit) {
  CGDIBitmapBtn neighbour;
  ASSERT_TRUE(neighbour.Create(RECT{40, 10, 70, 30}, host));
  HoverOver(button);
  ASSERT_TRUE(button.IsHover());
  ASSERT_EQ(GetCapture(), button.GetSafeHwnd()) << "the hovered button holds the mouse";
  // The capture routes the next move to the first button, at a point over its neighbour.
  HoverOver(button, 35, 5);
  EXPECT_FALSE(button.IsHover());
  EXPECT_FALSE(neighbour.IsHover());
  EXPECT_NE(GetCapture(), button.GetSafeHwnd());
  HoverOver(neighbour, 5, 5);
  EXPECT_FALSE(button.IsHover());
  EXPECT_TRUE(neighbour.IsHover());

  PumpPending();
  bool passedOn = false;
  for (const auto& move : host.Of(WM_MOUSEMOVE)) passedOn |= move.lParam == Point(45, 15);
  EXPECT_TRUE(passedOn) << "moves are passed on in the owner's coordinates";
}

TEST_F(BitmapButton, HeldButtonDoesNotStartHover) {
  SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, Point(5, 5));
  EXPECT_FALSE(button.IsHover());
}

TEST_F(BitmapButton, ClickTogglesAndReachesTheOwnerByHandle) {
  button.clickToggles = true;
  // With clickToggles set, BM_CLICK both checks the button and posts one command whose lParam
  // identifies the button and whose ID part is 0.
  SendMessageW(button, BM_CLICK, 0, 0);
  PumpPending();
  EXPECT_TRUE(button.IsChecked());
  auto commands = host.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(button.IsSender(commands[0].lParam));
  EXPECT_EQ(LOWORD(commands[0].wParam), 0);
}

TEST_F(BitmapButton, TooltipIsMadeWhenThePointerComesAndHasOneToolAndGoesWithTheButton) {
  button.SetTooltip(L"first");
  // Setting the text twice must still leave a single tool carrying the latest text.
  button.SetTooltip(L"second");
  EXPECT_EQ(button.TooltipHandle(), nullptr) << "no tooltip window before the pointer comes";
  MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2), GetTickCount(), {}};
  // The tooltip window is created on the first move seen by PreTranslateMessage.
  button.PreTranslateMessage(&move);
  HWND tip = button.TooltipHandle();
  ASSERT_TRUE(IsWindow(tip));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  wchar_t text[32] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  // The query names tool 1 on the button window, the ID this test expects the button to register.
  tool.uId = 1;
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, L"second");
  button.DestroyWindow();
  // Destroying the button must destroy its tooltip window too.
  EXPECT_FALSE(IsWindow(tip));
}

class ProfileTab : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    const auto& outline = M::kProfileTabs[0];
    Region shape = PolygonRegion(outline.points, outline.count);
    ASSERT_TRUE(tab.Create(L"", shape.Get(), host));
    tab.tabMode = true;
    // box is the shape's bounding rectangle in owner coordinates; Drawn and the mouse points below
    // subtract its origin to get tab coordinates.
    box = tab.RegionBox();
  }
  // The pixel at owner point (x, y) as the tab draws itself.
  COLORREF Drawn(int x, int y, UINT state = 0) {
    Canvas canvas(box.right - box.left, box.bottom - box.top);
    RenderItem(host, tab, state, canvas);
    return canvas.Pixel(x - box.left, y - box.top);
  }
  // Reads the resource picture at the same owner point, so these pictures are laid out in owner
  // coordinates.
  static COLORREF Picture(int id, int x, int y) {
    Bitmap picture = LoadResourceBitmap(id);
    MemoryDc dc;
    SelectScope select(dc.Get(), picture.Get());
    return GetPixel(dc.Get(), x, y);
  }
  HostWindow host;
  CIrrButton tab;
  RECT box{};
};

TEST_F(ProfileTab, SlantedTabReactsOnlyInsideItsOutline) {
  EXPECT_EQ(box.left, 88);
  EXPECT_EQ(box.top, 438);
  // Owner points: inside the outline, and the lower-left corner of the box that the slant cuts away.
  POINT inside{150, 452}, corner{90, 465};
  ClientToScreen(host, &inside);
  ClientToScreen(host, &corner);
  EXPECT_EQ(WindowFromPoint(inside), tab.GetSafeHwnd());
  // The corner lies in the bounding box but hits the host, so the window's region excludes it.
  EXPECT_EQ(WindowFromPoint(corner), host.GetSafeHwnd());

  // Client (2, 27) is owner (90, 465), the cut-away corner above.
  SendMessageW(tab, WM_MOUSEMOVE, 0, Point(90 - 88, 465 - 438));
  EXPECT_FALSE(tab.IsHover()) << "a move in the corner of the box is outside";
  SendMessageW(tab, WM_MOUSEMOVE, 0, Point(150 - 88, 452 - 438));
  EXPECT_TRUE(tab.IsHover());
  EXPECT_EQ(GetCapture(), tab.GetSafeHwnd());
  SendMessageW(tab, WM_MOUSEMOVE, 0, Point(90 - 88, 465 - 438));
  EXPECT_FALSE(tab.IsHover());
  EXPECT_NE(GetCapture(), tab.GetSafeHwnd());
}

TEST_F(ProfileTab, LookByStateAndCheckedTabStaysPressedWhileHovered) {
  const int x = 150, y = 445;
  struct Case { const char* what; bool tabMode, checked, hovered; UINT state; int picture; };
  const Case cases[] = {
      {"tab normal", true, false, false, 0, IDB_MAIN_NORMAL},
      {"tab hovered", true, false, true, 0, IDB_MAIN_HOVER},
      {"tab checked and hovered", true, true, true, 0, IDB_MAIN_PRESSED},
      {"button pushed", false, false, false, ODS_SELECTED, IDB_MAIN_PRESSED},
      {"button disabled and hovered", false, false, true, ODS_DISABLED, IDB_MAIN_NORMAL},
  };
  for (const Case& c : cases) {
    tab.tabMode = c.tabMode;
    tab.SetChecked(c.checked);
    // Unhovered rows move to client (1, 28), beside the corner shown outside the outline, to drop
    // hover left by an earlier row.
    SendMessageW(tab, WM_MOUSEMOVE, 0, c.hovered ? Point(x - 88, y - 438) : Point(1, 28));
    // Unlike the bitmap button, a disabled tab shows the normal picture even while hovered.
    EXPECT_EQ(Drawn(x, y, c.state), Picture(c.picture, x, y)) << c.what;
  }
}

TEST_F(ProfileTab, CaptionStartsTwentyFivePixelsLeftOfCentreForFiveAndTenCharacters) {
  const POINT centre = tab.Centre();
  struct Case { int characters; int offset; };
  // Both five and ten characters give -25; three and six give -13, twelve gives -31, and the
  // caption top is always 6 above the centre.
  for (const Case& c : {Case{5, -25}, Case{10, -25}, Case{3, -13}, Case{6, -13}, Case{12, -31}}) {
    POINT origin = CIrrButton::CaptionOrigin(centre, c.characters);
    EXPECT_EQ(origin.x - centre.x, c.offset) << c.characters;
    EXPECT_EQ(origin.y, centre.y - 6);
  }
  // And the drawn caption really begins there.
  tab.captionNormal = RGB(255, 0, 255);
  for (const wchar_t* caption : {L"IIIII", L"IIIIIIIIII"}) {
    tab.SetWindowText(caption);
    Canvas canvas(box.right - box.left, box.bottom - box.top);
    RenderItem(host, tab, 0, canvas);
    // Finds the leftmost pixel within distance 120 of the caption colour anywhere on the tab; the
    // check allows it up to 3 pixels right of the computed origin.
    int left = canvas.LeftmostNear(RGB(255, 0, 255), RECT{0, 0, box.right - box.left, box.bottom - box.top}, 120);
    int expected = centre.x - 25 - box.left;
    EXPECT_GE(left, expected) << caption;
    EXPECT_LE(left, expected + 3) << caption;
  }
}

TEST_F(ProfileTab, PressIsReportedOnceWhenTheButtonGoesDown) {
  // Client (62, 14) is owner (150, 452), the inside point used earlier.
  SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, Point(62, 14));
  PumpPending();
  auto commands = host.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(tab.IsSender(commands[0].lParam));
  // The notification code in the high word is 0.
  EXPECT_EQ(HIWORD(commands[0].wParam), 0);
  EXPECT_TRUE(tab.IsPressed());
  SendMessageW(tab, WM_LBUTTONUP, 0, Point(62, 14));
  PumpPending();
  EXPECT_EQ(host.Of(WM_COMMAND).size(), 1u) << "the release sends nothing more";
  EXPECT_FALSE(tab.IsPressed());
  // The pointer is still inside after release, so the tab stays hovered.
  EXPECT_TRUE(tab.IsHover());
}

TEST(ColourButton, FaceInItsColourFrameByState) {
  HostWindow host;
  ASSERT_TRUE(host.Open(100, 100));
  CColorBtn button;
  // A 21 by 21 button: canvas pixel (10, 10) is the face and (0, 0) lies on the frame.
  ASSERT_TRUE(button.Create(RECT{10, 10, 31, 31}, host));
  button.SetColor(RGB(250, 5, 126));
  struct Case { bool hovered; UINT state; COLORREF frame; };
  for (const Case& c : {Case{false, 0, button.frameNormal}, Case{true, 0, button.frameHover},
                        Case{true, ODS_SELECTED, button.framePressed}}) {
    // (50, 50) is outside the 21 by 21 client area, so this move leaves the button unhovered.
    SendMessageW(button, WM_MOUSEMOVE, 0, c.hovered ? Point(5, 5) : Point(50, 50));
    EXPECT_EQ(button.IsHover(), c.hovered);
    Canvas canvas(21, 21);
    RenderItem(host, button, c.state, canvas);
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(250, 5, 126));
    EXPECT_EQ(canvas.Pixel(0, 0), c.frame);
  }
  SendMessageW(button, WM_MOUSEMOVE, 0, Point(5, 5));
  ASSERT_EQ(GetCapture(), button.GetSafeHwnd());
  // (60, 5) is beyond the right edge, a move that still reaches the button because it holds the
  // capture.
  SendMessageW(button, WM_MOUSEMOVE, 0, Point(60, 5));
  EXPECT_FALSE(button.IsHover()) << "leaving ends the hover";
  EXPECT_NE(GetCapture(), button.GetSafeHwnd()) << "and gives the mouse back";
}

}  // namespace
