// The owner-drawn macro list: row data, drawing, selection messages and renaming in place.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/controls/control_messages.h"
#include "win/controls/list_box_ex.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;

namespace {

// With LBS_OWNERDRAWVARIABLE the list measures and draws each row itself, and with LBS_HASSTRINGS
// the tests can read row text back through LB_GETTEXT.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;

// Each test starts with three rows, Alpha, Bravo and Charlie, all of kind 0 with data 0x11, in a
// list whose rows are 18 pixels high.
class EventList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(list.Create(kListStyle, RECT{98, 44, 307, 288}, host, 256));
    list.itemHeight = 18;
    list.textColour = RGB(83, 97, 103);
    list.selectedTextColour = RGB(21, 140, 185);
    list.selectionColour = RGB(20, 20, 20);
    list.SetBackgroundBrush(Brush(CreateSolidBrush(RGB(0, 0, 0))));
    list.renameEnabled = true;
    for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie"}) list.AddRow(0x11, name, 0, false);
    // Messages sent while the rows were added are dropped here, so each test sees only what its
    // own actions cause.
    host.received.clear();
  }
  std::wstring Text(int row) {
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
  }
  LRESULT Data(int row) { return SendMessageW(list, LB_GETITEMDATA, row, 0); }
  int Selected() { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
  // Puts the cursor at a point of the list and double-clicks there.
  void DoubleClickAt(int x, int y) {
    POINT screen{x, y};
    ClientToScreen(list, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(list, WM_LBUTTONUP, 0, Point(x, y));
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(x, y));
    SendMessageW(list, WM_LBUTTONUP, 0, Point(x, y));
  }
  HostWindow host;
  CListBoxEx list;
};

// AddRow puts the kind in the top byte: 0x01234567 with kind 3 becomes 0x03234567. With kind 0 the
// id 0x12345678 stays whole, while InsertRow clears the top byte, so 0xAB123456 becomes 0x123456.
// The inserted row at 0 pushes the added rows down one, hence the +1 on their indices.
TEST_F(EventList, RowDataCarriesTheKindInItsTopByte) {
  struct Case { const char* what; int row; LRESULT data; };
  int added = list.AddRow(0x1234567, L"press A", 3, false);
  int bare = list.AddRow(0x12345678, L"macro", 0, false);
  int inserted = list.InsertRow(0, L"first", 0, 0xAB123456);
  const Case cases[] = {
      {"event row", added + 1, 0x03234567}, {"bare id", bare + 1, 0x12345678}, {"insert masks", inserted, 0x123456}};
  for (const Case& c : cases) EXPECT_EQ(Data(c.row), c.data) << c.what;
  EXPECT_EQ(Selected(), 0) << "an inserted row is selected";

  // At this point row 2 is Bravo, because "first" sits at 0 and Alpha at 1. Its data becomes (4 <<
  // 24) | 500, that is 0x040001F4.
  int replaced = list.ReplaceRow(2, L"delay", 4, 500);
  EXPECT_EQ(replaced, 2);
  EXPECT_EQ(Text(2), L"delay");
  EXPECT_EQ(Data(2), (4 << 24) | 500);
  EXPECT_EQ(Text(3), L"Charlie") << "rows after it keep their place";
  EXPECT_EQ(Selected(), 2);
}

// The fixture sets 18. A list given no height of its own measures its rows at 20.
TEST_F(EventList, RowsMeasureAtTheListsHeight) {
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 18);
  CListBoxEx fresh;
  ASSERT_TRUE(fresh.Create(kListStyle, RECT{318, 44, 527, 288}, host, 257));
  fresh.AddRow(1, L"x", 0, false);
  EXPECT_EQ(SendMessageW(fresh, LB_GETITEMHEIGHT, 0, 0), 20) << "the height a new list gives its rows";
}

// Kind-0 rows put their text at x 5 with no icon, kind 3 draws an icon and puts the text at 26,
// and kind 1 and the unknown kind 9 indent the text to 26 without an icon.
TEST_F(EventList, RowsDrawTheirIconAndTextFromTheirColumn) {
  list.AddRow(0x41, L"IIII", 3, false);  // row 3: a key press
  list.AddRow(0x41, L"IIII", 1, false);  // row 4: indented, no icon
  list.AddRow(0x41, L"IIII", 9, false);  // row 5: unknown kind, drawn like 1
  struct Case { int row; int textFrom; bool icon; };
  for (const Case& c : {Case{0, 5, false}, Case{3, 26, true}, Case{4, 26, false}, Case{5, 26, false}}) {
    Canvas canvas(209, 18);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = 256;
    draw.itemID = c.row;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = list;
    draw.hDC = canvas.Dc();
    draw.rcItem = RECT{0, 0, 209, 18};
    draw.itemData = static_cast<ULONG_PTR>(Data(c.row));
    SendMessageW(host, WM_DRAWITEM, 256, reinterpret_cast<LPARAM>(&draw));
    int icon = 0;
    // This counts the non-black pixels in the 16 by 16 box at x 5 to 20 and y 1 to 16, where an
    // icon would be drawn. More than 10 counts as an icon.
    for (int x = 5; x < 21; ++x)
      for (int y = 1; y < 17; ++y) icon += canvas.Pixel(x, y) != RGB(0, 0, 0);
    // Text drawn from x 5 falls inside the icon box, so the pixel count says nothing for kind-0
    // rows.
    if (c.textFrom > 5) {  // else the text is there
      EXPECT_EQ(icon > 10, c.icon) << "row " << c.row;
    }
    // The search starts at x 22, past the icon box, so icon pixels near the text colour are not
    // taken for text. Kind-0 rows search the whole row instead.
    int text = canvas.LeftmostNear(RGB(83, 97, 103), RECT{22, 0, 209, 18}, 90);
    if (c.textFrom == 5) text = canvas.LeftmostNear(RGB(83, 97, 103), RECT{0, 0, 209, 18}, 90);
    EXPECT_GE(text, c.textFrom) << "row " << c.row;
    // Three pixels of slack allow for the blank space at the left of the first glyph.
    EXPECT_LE(text, c.textFrom + 3) << "row " << c.row;
  }
}

TEST_F(EventList, MissingIconStillDrawsTheText) {
  // kernel32 is loaded in every process but holds none of the list's icons, so the icon load
  // fails.
  list.iconModule = GetModuleHandleW(L"kernel32.dll");  // a module without the icons
  list.AddRow(0x41, L"IIII", 4, false);
  Canvas canvas(209, 18);
  DRAWITEMSTRUCT draw{ODT_LISTBOX, 256, 3, ODA_DRAWENTIRE, 0, list, canvas.Dc(), RECT{0, 0, 209, 18},
                      static_cast<ULONG_PTR>(Data(3))};
  SendMessageW(host, WM_DRAWITEM, 256, reinterpret_cast<LPARAM>(&draw));
  // The background is black, so a black pixel in the middle of the icon box means no icon was
  // drawn.
  EXPECT_EQ(canvas.Pixel(10, 8), RGB(0, 0, 0)) << "no icon";
  EXPECT_GE(canvas.LeftmostNear(RGB(83, 97, 103), RECT{0, 0, 209, 18}, 90), 26);
}

TEST_F(EventList, DoubleClickBelowTheLastRowRenamesTheLastRowAndASecondIsIgnored) {
  // Three rows of 18 end at y 54, so y 200 hits no row, and the last row, 2, is taken.
  DoubleClickAt(50, 200);
  ASSERT_TRUE(list.IsEditing());
  EXPECT_EQ(list.EditingRow(), 2);
  HWND editor = list.EditorWindow();
  RECT row, placed;
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  GetWindowRect(editor, &placed);
  // The editor's screen rectangle is converted to list client coordinates so it can be compared
  // with the row rectangle.
  MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.top, row.top);
  EXPECT_EQ(SendMessageW(editor, EM_GETLIMITTEXT, 0, 0), 10);

  // Row 0 is clicked while the editor is open on row 2.
  DoubleClickAt(50, 5);
  EXPECT_EQ(list.EditingRow(), 2) << "the open editor stays on its row";
  EXPECT_EQ(list.EditorWindow(), editor);
}

TEST_F(EventList, EnterCommitsTheNameAndTellsTheOwner) {
  // Kind 3 written into the top byte of 0x03000041 leaves the value unchanged, so the data can be
  // compared whole after the rename.
  list.AddRow(0x03000041, L"Delta", 3, false);
  ASSERT_TRUE(list.StartRename(3));
  SetWindowTextW(list.EditorWindow(), L"Echo");
  // The commit happens on the key's release, WM_KEYUP, not on WM_KEYDOWN.
  SendMessageW(list.EditorWindow(), WM_KEYUP, VK_RETURN, 0);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(Text(3), L"Echo");
  EXPECT_EQ(Data(3), 0x03000041) << "the row keeps its data";
  EXPECT_EQ(Selected(), 3);
  // The rename notice reaches the host only after pending messages are handled. It carries the
  // list id 256 and the renamed row 3.
  PumpPending();
  auto renamed = host.Of(ListRenameMessage);
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0].wParam, 256u);
  EXPECT_EQ(renamed[0].lParam, 3);
}

TEST_F(EventList, EscapeAndAddingARowCloseTheEditorWithoutSaving) {
  ASSERT_TRUE(list.StartRename(1));
  SetWindowTextW(list.EditorWindow(), L"Zulu");
  SendMessageW(list.EditorWindow(), WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(Text(1), L"Bravo");
  EXPECT_EQ(Selected(), 1);

  ASSERT_TRUE(list.StartRename(0));
  SetWindowTextW(list.EditorWindow(), L"Yankee");
  // Adding a row while "Yankee" is typed closes the editor and leaves Alpha as it was, with no
  // rename notice.
  list.AddRow(7, L"Foxtrot", 0, false);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(Text(0), L"Alpha");
  PumpPending();
  EXPECT_TRUE(host.Of(ListRenameMessage).empty());
}

TEST_F(EventList, AClickTakesTheFocusBackEvenAfterTheListHadIt) {
  // A list keeps its look when the focus goes, so it never hears that it lost it: a click must still take
  // the focus, or an editor open in the other list never loses it and never commits.
  CListBoxEx other;
  ASSERT_TRUE(other.Create(kListStyle, RECT{318, 44, 527, 288}, host, 257));
  other.AddRow(1, L"x", 0, false);
  SendMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 5));
  SendMessageW(other, WM_LBUTTONUP, 0, Point(50, 5));
  // The first click on row 0 gives this list the focus before the editor in the other list opens.
  ASSERT_EQ(GetFocus(), other.GetSafeHwnd());
  ASSERT_TRUE(list.StartRename(1));
  SetWindowTextW(list.EditorWindow(), L"Kilo");
  ASSERT_EQ(GetFocus(), list.EditorWindow());
  // This second click is below the other list's single row.
  SendMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 200));
  SendMessageW(other, WM_LBUTTONUP, 0, Point(50, 200));
  EXPECT_EQ(GetFocus(), other.GetSafeHwnd());
  EXPECT_FALSE(list.IsEditing()) << "the editor lost the focus and committed";
  EXPECT_EQ(Text(1), L"Kilo");
}

// Only one editor may be open across all lists. Once Escape closes the first, the other list can
// open its own.
TEST_F(EventList, OneEditorInTheWholeProgram) {
  CListBoxEx other;
  ASSERT_TRUE(other.Create(kListStyle, RECT{318, 44, 527, 288}, host, 257));
  other.AddRow(1, L"x", 0, false);
  ASSERT_TRUE(list.StartRename(0));
  EXPECT_FALSE(other.StartRename(0));
  SendMessageW(list.EditorWindow(), WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_TRUE(other.StartRename(0));
}

TEST_F(EventList, AddRowCanOpenTheEditorEvenWithRenamingOff) {
  list.renameEnabled = false;
  // The last argument opens the editor on the new row whatever renameEnabled says.
  int row = list.AddRow(9, L"New macro", 0, true);
  EXPECT_EQ(list.EditingRow(), row);
  SendMessageW(list.EditorWindow(), WM_KEYUP, VK_ESCAPE, 0);
  DoubleClickAt(50, 5);
  EXPECT_FALSE(list.IsEditing()) << "with renaming off a double click starts nothing";
}

TEST_F(EventList, SelectionChangeReportsTheRowUnderTheCursor) {
  // y 23 on screen and 25 in lParam both fall in row 1, which spans 18 to 35, so the reported row
  // is 1 whichever position the list reads.
  POINT screen{50, 18 + 5};
  ClientToScreen(list, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 25));
  SendMessageW(list, WM_LBUTTONUP, 0, Point(50, 25));
  PumpPending();
  auto changes = host.Of(ListSelChangeMessage);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().wParam, 256u);
  EXPECT_EQ(changes.back().lParam, 1);
}

}  // namespace
