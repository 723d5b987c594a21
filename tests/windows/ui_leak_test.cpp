// Creating, drawing and destroying every control a thousand times leaves no GDI object and no window behind.

#include <gtest/gtest.h>
#include <windows.h>

#include "core/layout/main_window.h"
#include "core/layout/skin_files.h"
#include "win/controls/bitmap_edit.h"
#include "win/controls/color_btn.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/controls/list_box_ex.h"
#include "win/controls/png_slider.h"
#include "win/controls/xp_menu.h"
#include "win/res/resource.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;
namespace F = tarn::layout::skin_files;

namespace {

// One life of every control: created, given its pictures, drawn, used, destroyed.
void OneRound(HostWindow& host, HBITMAP page, Gdiplus::Bitmap* progressPicture) {
  namespace M = tarn::layout::main_window;
  {
    CGDIBitmapBtn button;
    button.Create(RECT{722, 507, 799, 542}, host);
    // Every state gets the same page bitmap with the rectangle 722,507 to 799,542, which is 77 by
    // 35 pixels, the size of the canvas below.
    button.SetBitmaps(page, page, page, page, 722, 507, 799, 542);
    button.SetCaption(L"Apply");
    button.SetTooltip(L"Apply");
    Canvas canvas(77, 35);
    RenderItem(host, button, 0, canvas);
    // The mouse moves over the button between the plain draw and the pressed draw, so each round
    // also runs whatever a move over the button sets up.
    SendMessageW(button, WM_MOUSEMOVE, 0, Point(3, 3));
    RenderItem(host, button, ODS_SELECTED, canvas);

    // The irregular button takes the third tab's outline (index 2) from the main window layout, so
    // its region has the tab's real shape.
    Region shape = PolygonRegion(M::kProfileTabs[2].points, M::kProfileTabs[2].count);
    CIrrButton tab;
    tab.Create(L"Profile3", shape.Get(), host);
    tab.SetTooltip(L"Profile3");
    Canvas tabCanvas(140, 31);
    RenderItem(host, tab, 0, tabCanvas);

    CColorBtn colour;
    colour.Create(RECT{448, 80, 469, 101}, host);
    // The colour button's rectangle is only 21 by 21 (469 minus 448, 101 minus 80), so it fits in
    // the button's 77 by 35 canvas.
    RenderItem(host, colour, 0, canvas);
  }
  {
    CPngHSliderBar slider;
    slider.Create(F::SkinPath(StageFolder(), F::kIconFolder, F::kSliderThumb), host, 0x301, RECT{496, 73, 662, 88});
    // The background is cut from the page at the slider's own rectangle: 662 minus 496 is 166 and
    // 88 minus 73 is 15.
    slider.SetBackground(CopyBitmapArea(page, 496, 73, 166, 15));
    Canvas canvas(166, 15);
    SendMessageW(slider, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    // The thumb is a window of its own, so it is printed separately to reach its drawing code.
    SendMessageW(slider.thumb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);

    CPngHProgressBar progress;
    progress.Create(host, RECT{35, 47, 295, 56});
    // The 260 by 9 area is the bar's rectangle: 295 minus 35 and 56 minus 47.
    progress.SetImages(progressPicture, progressPicture, 35, 47, 260, 9);
    progress.value = 5;
    SendMessageW(progress, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);

    CBitmapEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, RECT{670, 73, 695, 88}, host, 0x304);
    edit.SetBackground(page, 670, 73, 25, 15);
    edit.SetWindowText(L"300");
    // The host is asked for the edit's colours the way Windows asks while painting, with the
    // edit's handle in lParam, so the edit's background brush is created or looked up each round.
    SendMessageW(host, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.Dc()), reinterpret_cast<LPARAM>(edit.GetSafeHwnd()));
  }
  {
    CListBoxEx list;
    list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, RECT{98, 44, 307, 288},
                host, 256);
    list.SetBackgroundBrush(Brush(CreateSolidBrush(RGB(0, 0, 0))));
    list.AddRow(0x41, L"A", 3, false);
    list.AddRow(50, L"50  ms", 4, true);  // with the name editor open
    Canvas canvas(209, 18);
    // The fields run in DRAWITEMSTRUCT order: the type, the id 256, row 0, the action, the
    // selected state, the list, the canvas, the rectangle and finally the data stored for row 0,
    // read back from the list.
    DRAWITEMSTRUCT draw{ODT_LISTBOX, 256, 0, ODA_DRAWENTIRE, ODS_SELECTED, list, canvas.Dc(), RECT{0, 0, 209, 18},
                        static_cast<ULONG_PTR>(SendMessageW(list, LB_GETITEMDATA, 0, 0))};
    SendMessageW(host, WM_DRAWITEM, 256, reinterpret_cast<LPARAM>(&draw));

    CXPMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(24577, IDI_TRAY_EXIT, IDI_TRAY_EXIT, L"Exit");
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    // The menu item's data is read back by position (index 0, TRUE) with MIIM_DATA, so the draw
    // below gets exactly what AppendItem stored.
    GetMenuItemInfoW(menu.GetSafeHmenu(), 0, TRUE, &info);
    DRAWITEMSTRUCT item{ODT_MENU, 0, 24577, ODA_DRAWENTIRE, ODS_SELECTED, nullptr, canvas.Dc(), RECT{0, 0, 75, 22},
                        info.dwItemData};
    SendMessageW(host, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Work left pending by the round is handled here, before the next round and before the counts
  // are taken.
  PumpPending();
}

TEST(ControlLifetimes, AThousandLivesLeaveNoGdiObjectOrWindowBehind) {
  ASSERT_TRUE(EnsureGdiplus());
  HostWindow host;
  ASSERT_TRUE(host.Open());
  Bitmap page = LoadResourceBitmap(IDB_LIGHTING_NORMAL);
  auto progressPicture = LoadPicture(F::SkinPath(StageFolder(), F::kProgressFolder, F::kProgressOver));
  ASSERT_TRUE(page);
  ASSERT_TRUE(progressPicture);
  // The main window holds its pictures while its tabs come and go.
  auto mainPictures = {SharedResourceBitmap(IDB_MAIN_NORMAL), SharedResourceBitmap(IDB_MAIN_HOVER),
                       SharedResourceBitmap(IDB_MAIN_PRESSED)};

  // This round stays outside the measurement, so objects made once on first use and kept for the
  // process are not counted as leaks.
  OneRound(host, page.Get(), progressPicture.get());  // first use creates what lives for the process
  // Both counts are taken after the first round, and the thousand rounds must end at exactly these
  // numbers.
  const int gdiBefore = GdiObjectCount(), windowsBefore = WindowCount();
  for (int round = 0; round < 1000; ++round) OneRound(host, page.Get(), progressPicture.get());
  EXPECT_EQ(GdiObjectCount(), gdiBefore);
  EXPECT_EQ(WindowCount(), windowsBefore);
}

}  // namespace
