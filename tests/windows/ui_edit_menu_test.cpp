// The number edit and the tray menu's owner-drawn items.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/controls/bitmap_edit.h"
#include "win/controls/control_messages.h"
#include "win/controls/xp_menu.h"
#include "win/res/resource.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;

namespace {

class NumberEdit : public ::testing::Test {
 protected:
  // SetUp runs before each test, so every case starts from a fresh host window and a fresh edit;
  // the edit's rectangle is the page area later handed to SetBackground: 695 - 670 = 25 wide and
  // 88 - 73 = 15 high.
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL, RECT{670, 73, 695, 88}, host, 0x304));
  }
  // Each character goes in as its own WM_CHAR with a repeat count of 1, so the text passes through
  // the edit's keystroke handling rather than WM_SETTEXT.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
  }
  HostWindow host;
  CBitmapEdit edit;
};

TEST_F(NumberEdit, OutOfRangeNumbersAreReplacedAndTheOwnerIsToldEveryTime) {
  struct Case { const wchar_t* typed; unsigned minimum, maximum; const wchar_t* shown; };
  const Case cases[] = {
      {L"300", 0, 255, L"255"}, {L"128", 0, 255, L"128"}, {L"0", 1, 5, L"1"},
      {L"99999999999", 0, 10, L"10"}, {L"7", 0, 10, L"7"},
  };
  // The minimum drops to 0 before the text is cleared, because under a minimum of 1 empty text is
  // replaced by the minimum (see the next test); only then is the case's range set.
  for (const Case& c : cases) {
    edit.minimumValue = 0;
    edit.SetWindowText(L"");
    edit.minimumValue = c.minimum, edit.maximumValue = c.maximum;
    // Notifications caused by the reset are pumped out first, so after clear() the host holds only
    // what the typing caused.
    PumpPending();
    host.received.clear();
    Type(c.typed);
    // For example "300" against 0 to 255 shows "255", "0" against 1 to 5 shows "1", and eleven
    // nines, more than a 32-bit unsigned value holds, still show the maximum "10".
    EXPECT_EQ(edit.GetWindowText(), c.shown) << c.typed;
    PumpPending();
    // A notification is expected for in-range numbers too; the last one must carry the edit's
    // handle in wParam and its control id 0x304 in lParam.
    auto told = host.Of(EditChangeMessage);
    ASSERT_FALSE(told.empty()) << c.typed;
    EXPECT_EQ(told.back().wParam, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()));
    EXPECT_EQ(told.back().lParam, 0x304);
  }
}

// With a minimum of 0, erasing the only digit leaves the text empty; with a minimum of 1, setting
// empty text shows the minimum.
TEST_F(NumberEdit, EmptyTextReadsAsZeroAndStaysEmptyWhenZeroIsAllowed) {
  edit.minimumValue = 0;
  Type(L"5");
  SendMessageW(edit, WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(edit.GetWindowText(), L"");
  edit.minimumValue = 1;
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  EXPECT_EQ(edit.GetWindowText(), L"1") << "below a minimum of 1";
}

TEST_F(NumberEdit, NoBoxOfItsOwnAndThePageShowsThrough) {
  LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
  // The edit drops the border and tab stop even though SetUp never asked for them, and has no
  // sunken client edge.
  EXPECT_FALSE(style & (WS_BORDER | WS_TABSTOP));
  EXPECT_FALSE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 256);

  Bitmap page = SolidBitmap(822, 342, RGB(40, 50, 60));
  // The edit is given its own area of the page picture: x 670, y 73, 25 by 15, the same rectangle
  // it was created at.
  edit.SetBackground(page.Get(), 670, 73, 25, 15);
  Canvas canvas(4, 4);
  SetTextColor(canvas.Dc(), RGB(1, 1, 1));
  // WM_CTLCOLOREDIT goes to the host, not the edit: the brush, text colour and background mode
  // checked below come from the edit through the host.
  LRESULT brush = SendMessageW(host, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.Dc()),
                               reinterpret_cast<LPARAM>(edit.GetSafeHwnd()));
  ASSERT_NE(brush, 0);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(brush)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetTextColor(canvas.Dc()), CBitmapEdit::kTextColour);
  EXPECT_EQ(GetBkMode(canvas.Dc()), TRANSPARENT);
  RECT all{0, 0, 4, 4};
  FillRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(brush));
  // The page is one colour, so any offset of the brush's pattern gives RGB(40, 50, 60) at the
  // probed pixel.
  EXPECT_EQ(canvas.Pixel(2, 2), RGB(40, 50, 60)) << "the brush is the page picture";
}

// TrayMenu builds a popup menu of two owner-drawn items with ids 24576 and 24577, each passed the
// same icon resource twice, owned by a host window that answers the measuring and drawing
// messages.
class TrayMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendItem(24576, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG, L"Settings"));
    ASSERT_TRUE(menu.AppendItem(24577, IDI_TRAY_EXIT, IDI_TRAY_EXIT, L"Exit"));
  }
  // Reads an item by position (TRUE) rather than by id, checks it became owner-drawn, and returns
  // the item data that the measure and draw messages must carry.
  ULONG_PTR ItemData(int position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    GetMenuItemInfoW(menu.GetSafeHmenu(), position, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    return info.dwItemData;
  }
  HostWindow host;
  CXPMenu menu;
};

TEST_F(TrayMenu, ItemsAreMeasuredThroughTheOwner) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = 24577;
  measure.itemData = ItemData(1);
  // The host answers WM_MEASUREITEM with TRUE; "Exit" measures 75 by 22 pixels.
  EXPECT_EQ(SendMessageW(host, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
  EXPECT_EQ(measure.itemWidth, 75u);
  EXPECT_EQ(measure.itemHeight, 22u);
}

TEST_F(TrayMenu, ALongTextWidensItsItemInsteadOfBeingCut) {
  ASSERT_TRUE(menu.AppendItem(24578, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG, L"Export profile\u2026"));
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = 24578;
  measure.itemData = ItemData(2);
  ASSERT_EQ(SendMessageW(host, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
  // The longer text gives a width between 100 and 200 pixels while the height stays at the fixed
  // 22.
  EXPECT_GT(measure.itemWidth, 100u);
  EXPECT_LT(measure.itemWidth, 200u);
  EXPECT_EQ(measure.itemHeight, 22u);
}

TEST_F(TrayMenu, SelectedAndPlainItemsHaveTheirColours) {
  struct Case { UINT state; COLORREF corner, fill; };
  // The selected item has a black corner pixel with kSelectedFill inside; the plain item is kFill
  // at the corner and inside alike.
  for (const Case& c : {Case{ODS_SELECTED, RGB(0, 0, 0), CXPMenu::kSelectedFill},
                        Case{0, CXPMenu::kFill, CXPMenu::kFill}}) {
    Canvas canvas(75, 22);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = 24577;
    draw.itemState = c.state;
    // For a menu item, hwndItem holds the menu's handle rather than a window's.
    draw.hwndItem = reinterpret_cast<HWND>(menu.GetSafeHmenu());
    draw.hDC = canvas.Dc();
    draw.rcItem = RECT{0, 0, 75, 22};
    draw.itemData = ItemData(1);
    EXPECT_EQ(SendMessageW(host, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), TRUE);
    EXPECT_EQ(canvas.Pixel(0, 0), c.corner) << c.state;
    EXPECT_EQ(canvas.Pixel(1, 20), c.fill) << c.state;
    EXPECT_EQ(canvas.Pixel(30, 2), c.fill) << c.state;
    // The icon sits in the strip on the left.
    int iconPixels = 0;
    // The 18 by 18 square from (2, 2) is counted against the fill; more than 20 differing pixels
    // means an icon was drawn there.
    for (int x = 2; x < 20; ++x)
      for (int y = 2; y < 20; ++y) iconPixels += canvas.Pixel(x, y) != c.fill;
    EXPECT_GT(iconPixels, 20) << c.state;
  }
}

}  // namespace
