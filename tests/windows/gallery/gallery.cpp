// The control gallery: each skinned control in its states, cut from the real skin pictures, so the looks can
// be checked by eye (and by screenshot) under Wine. "control_gallery --exit-after MS" quits by itself.

#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/skin_files.h"
#include "win/controls/bitmap_edit.h"
#include "win/controls/color_btn.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/controls/list_box_ex.h"
#include "win/controls/png_slider.h"
#include "win/controls/xp_menu.h"
#include "win/framework/gdiplus_util.h"
#include "win/framework/wnd.h"
#include "win/res/resource.h"

using namespace tarn::win;
namespace L = tarn::layout;
namespace F = tarn::layout::skin_files;
#include "core/i18n/language_table.h"
#include "win/shell/message_box.h"
#include "win/shell/progress_dialog.h"

namespace {

// Builds a 1000×700 borderless window that shows skinned controls frozen in chosen states over
// clipped views of the skin pictures, or, with "--dialogs", the progress dialog and an OK/Cancel
// info box instead. Gallery::Open creates every control and keeps each one in its member vectors,
// so all of them live as long as the gallery. PictureWindow places controls in the coordinates of
// the picture they belong to. Title records captions that DoPaint draws. When an exit delay is
// given, a timer destroys the window; the quit message that follows ends wWinMain's message loop.
// The folder returned here keeps its trailing separator.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// A window showing part of a big picture: its client (0, 0) is the picture's (left, top), so controls placed
// in it use the picture's own coordinates.
class PictureWindow : public CPaintedWnd {
 public:
  // Two windows are needed. The viewport sits at (x, y) with the given size and clips. This window
  // is its child, shifted by (-left, -top), so picture pixel (left, top) appears at the viewport's
  // (0, 0). For example, the tab view passes left 80 and top 433, so the tab polygons keep their
  // main-window picture coordinates. The call returns false if the viewport fails, but the picture
  // is loaded either way.
  bool Create(HWND parent, int id, int x, int y, int width, int height, int left, int top) {
    picture_ = LoadResourceBitmap(id);
    left_ = left, top_ = top;
    if (!viewport_.CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{x, y, x + width, y + height},
                            parent, 0)) {
      return false;
    }
    // The inner window is as large as the whole picture, so any control rectangle in picture
    // coordinates lands inside it.
    SIZE size = BitmapSize(picture_.Get());
    return CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    RECT{-left, -top, size.cx - left, size.cy - top}, viewport_, 0);
  }
  // The bitmap stays owned by picture_; callers copy areas out of it or pass it on with
  // coordinates.
  HBITMAP Picture() const { return picture_.Get(); }

 protected:
  // The picture is drawn at this window's own origin; the viewport's clipping leaves only the
  // chosen part visible.
  void DoPaint(HDC dc) override { DrawBitmap(dc, picture_.Get(), 0, 0); }

 private:
  CWnd viewport_;
  Bitmap picture_;
  int left_ = 0, top_ = 0;
};

// Shows the tray menu's two items, plain and selected, as the menu would draw them.
class MenuPreview : public CPaintedWnd {
 public:
  CXPMenu menu;

 protected:
  // DrawItem is called directly with a hand-built DRAWITEMSTRUCT, so the menu never has to open.
  // The cells are 75×22, with the selected column 85 px to the right. For example, item 1 selected
  // gets {85, 22, 160, 44}. The menu must already hold two items, because their ID and item data
  // are fetched by position (TRUE) and DrawItem reads them.
  void DoPaint(HDC dc) override {
    RECT client = GetClientRect();
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int item = 0; item < 2; ++item) {
      for (int selected = 0; selected < 2; ++selected) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA | MIIM_ID;
        GetMenuItemInfoW(menu.GetSafeHmenu(), item, TRUE, &info);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = info.wID;
        draw.itemState = selected ? ODS_SELECTED : 0;
        draw.hDC = dc;
        draw.rcItem = RECT{selected * 85, item * 22, selected * 85 + 75, item * 22 + 22};
        draw.itemData = info.dwItemData;
        menu.DrawItem(&draw);
      }
    }
  }
};

class Gallery : public CPaintedWnd {
 public:
  bool Open(UINT exitAfter);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;

 private:
  void Title(const wchar_t* text, int x, int y);
  // One button per look: normal, hover, pressed, disabled.
  void ButtonRow(const L::Rect& rect, const wchar_t* caption, int normal, int hover, int pressed,
                 int x, int y);

  // A caption and its position in the gallery's client coordinates, drawn by DoPaint.
  struct Label {
    std::wstring text;
    int x, y;
  };
  std::vector<Label> labels_;
  std::vector<std::unique_ptr<PictureWindow>> views_;
  std::vector<std::unique_ptr<CGDIBitmapBtn>> buttons_;
  std::vector<std::unique_ptr<CIrrButton>> tabs_;
  std::vector<std::unique_ptr<CPngHSliderBar>> sliders_;
  std::vector<std::unique_ptr<CPngHProgressBar>> bars_;
  std::vector<std::unique_ptr<CBitmapEdit>> edits_;
  std::vector<std::unique_ptr<CColorBtn>> colours_;
  // The progress bars get raw pointers to these pictures, so the pictures are held here rather
  // than as locals in Open.
  std::unique_ptr<Gdiplus::Bitmap> progressNormal_, progressOver_;
  CListBoxEx macros_, events_;
  MenuPreview menu_;
  // Created with the gallery and selected into the DC only in DoPaint.
  Font font_ = CreateFaceFont(kDefaultFontFace, 14, 600);
};

void Gallery::Title(const wchar_t* text, int x, int y) { labels_.push_back({text, x, y}); }

// Each look gets its own frame: a PictureWindow of the normal picture around rect with an 8 px
// margin, so width is rect width + 16. Frames are placed width + 20 apart. For example, a 60 px
// wide rect gives 76 px frames, and the second one starts at x + 96. The button is created at rect
// inside the frame, that is, in picture coordinates.
void Gallery::ButtonRow(const L::Rect& rect, const wchar_t* caption, int normal, int hover,
                        int pressed, int x, int y) {
  const wchar_t* looks[4] = {L"normal", L"hover", L"pressed", L"disabled"};
  for (int look = 0; look < 4; ++look) {
    auto frame = std::make_unique<PictureWindow>();
    const int width = rect.Width() + 16, height = rect.Height() + 16;
    frame->Create(hwnd_, normal, x + look * (width + 20), y, width, height, rect.left - 8, rect.top - 8);
    Bitmap n = LoadResourceBitmap(normal), h = LoadResourceBitmap(hover), p = LoadResourceBitmap(pressed);
    auto button = std::make_unique<CGDIBitmapBtn>();
    button->Create(RECT{rect.left, rect.top, rect.right, rect.bottom}, *frame);
    // The hover look is shown by giving the button its hover image as the normal one.
    button->SetBitmaps(look == 1 ? h.Get() : n.Get(), h.Get(), p.Get(), n.Get(), rect.left, rect.top, rect.right,
                       rect.bottom);
    // Captions are grey when normal and white when hovered or pressed. The hover look also turns
    // the normal caption white so it matches the swapped image.
    button->captionNormal = RGB(83, 97, 103);
    button->captionHover = button->captionPressed = RGB(255, 255, 255);
    if (look == 1) button->captionNormal = RGB(255, 255, 255);
    if (caption) button->SetCaption(caption);
    // BM_SETSTATE holds the pressed look, and look 3 is shown disabled.
    if (look == 2) button->SendMessage(BM_SETSTATE, TRUE);
    if (look == 3) button->EnableWindow(false);
    // Only the first row (y 44) gets look titles, 18 px above it at y 26.
    if (y < 60) Title(looks[look], x + look * (width + 20), y - 18);
    buttons_.push_back(std::move(button));
    views_.push_back(std::move(frame));
  }
}

// The top-level window has to exist first because every control is parented to hwnd_. Open returns
// false only if that window fails to be created.
bool Gallery::Open(UINT exitAfter) {
  if (!CreateEx(0, kWindowClass, L"Control gallery", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                RECT{0, 0, 1000, 700}, nullptr, 0)) {
    return false;
  }
  namespace M = L::main_window;
  namespace P = L::performance_page;
  namespace G = L::lighting_page;
  namespace B = L::button_page;

  Title(L"Picture buttons: normal, hover, pressed / checked, disabled", 20, 4);
  ButtonRow(M::kApply, L"Apply", IDB_MAIN_NORMAL,
            IDB_MAIN_HOVER, IDB_MAIN_PRESSED, 20, 44);
  ButtonRow(M::kPageTabs[1], nullptr, IDB_MAIN_NORMAL,
            IDB_MAIN_HOVER, IDB_MAIN_PRESSED, 20, 100);
  ButtonRow(B::kLabels[2], L"Wheel click",
            IDB_BUTTON_PAGE_NORMAL, IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_PRESSED, 20, 156);
  ButtonRow(P::kSensitivityBoxes[2], nullptr,
            IDB_PERFORMANCE_NORMAL, IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_PRESSED, 20, 212);
  ButtonRow(G::Swatch(10), nullptr, IDB_LIGHTING_NORMAL,
            IDB_LIGHTING_HOVER, IDB_LIGHTING_PRESSED, 20, 268);
  ButtonRow(B::kHotSpots[2], nullptr,
            IDB_BUTTON_PAGE_NORMAL, IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_PRESSED, 330, 268);

  // Profile tabs in their place on the main window's picture: normal, checked, hovered, normal, checked.
  Title(L"Profile tabs (shaped): 2 and 5 checked, 3 hovered", 20, 330);
  // emplace_back returns the new unique_ptr; the PictureWindow it points to stays put even if
  // views_ reallocates, so the reference remains valid.
  auto& tabView = *views_.emplace_back(std::make_unique<PictureWindow>());
  tabView.Create(hwnd_, IDB_MAIN_NORMAL, 20, 348, 600, 40, 80, 433);
  const wchar_t* names[5] = {L"Profile1", L"Profile2", L"Profile3", L"Profile4", L"Profile5"};
  for (int i = 0; i < 5; ++i) {
    auto tab = std::make_unique<CIrrButton>();
    Region shape = PolygonRegion(M::kProfileTabs[i].points, M::kProfileTabs[i].count);
    tab->Create(names[i], shape.Get(), tabView);
    tab->tabMode = true;
    tab->captionNormal = RGB(83, 97, 103);
    tab->captionHover = tab->captionPressed = RGB(255, 255, 255);
    // Index 1 and index 4 are Profile2 and Profile5, the two checked tabs named in the title.
    tab->SetChecked(i == 1 || i == 4);
    tabs_.push_back(std::move(tab));
  }

  // Sliders on the lighting page's picture at 0, 128 and 255, and the pointer-speed slider at 10 of 20.
  Title(L"Sliders: 0, 128, 255; pointer speed 10 of 20", 20, 400);
  auto& lightView = *views_.emplace_back(std::make_unique<PictureWindow>());
  lightView.Create(hwnd_, IDB_LIGHTING_NORMAL, 20, 418, 290, 90, 440, 65);
  const std::wstring thumb = F::SkinPath(ProgramFolder(), F::kIconFolder, F::kSliderThumb);
  for (int i = 0; i < 3; ++i) {
    auto slider = std::make_unique<CPngHSliderBar>();
    const L::Rect& r = G::kSliders[i];
    slider->Create(thumb, lightView, 0x301 + i, RECT{r.left, r.top, r.right, r.bottom});
    // The chained assignments give the bar and its thumb the same range and limits.
    slider->minimum = slider->thumb.minimum = slider->thumb.lowerLimit = 0;
    slider->maximum = slider->thumb.maximum = slider->thumb.upperLimit = 255;
    slider->clickLeft = G::kSliderClickLeft, slider->clickRight = G::kSliderClickRight;
    // The slider repaints over a copy of the exact picture area it covers, so it blends into the
    // page.
    slider->SetBackground(CopyBitmapArea(lightView.Picture(), r.left, r.top, r.Width(), r.Height()));
    // The positions are 0, 128 and 2·128 − 1 = 255, which keeps the last one within the maximum of
    // 255.
    slider->thumb.SetPos(i * 128 - (i == 2 ? 1 : 0));
    sliders_.push_back(std::move(slider));
  }
  // Number edits beside them.
  for (int i = 0; i < 3; ++i) {
    auto edit = std::make_unique<CBitmapEdit>();
    const L::Rect& r = G::kColourEdits[i];
    edit->Create(WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL, RECT{r.left, r.top, r.right, r.bottom},
                 lightView, 0x304 + i);
    edit->minimumValue = 0, edit->maximumValue = 255;
    edit->SetBackground(lightView.Picture(), r.left, r.top, r.Width(), r.Height());
    edit->SetWindowText(i == 0 ? L"0" : i == 1 ? L"128" : L"255");
    edits_.push_back(std::move(edit));
  }
  auto colour = std::make_unique<CColorBtn>();
  colour->Create(RECT{G::kColourBox.left, G::kColourBox.top, G::kColourBox.right, G::kColourBox.bottom}, lightView);
  colour->SetColor(RGB(0, 128, 255));
  colours_.push_back(std::move(colour));

  auto& speedView = *views_.emplace_back(std::make_unique<PictureWindow>());
  // The speed slider is set up like the colour sliders, but uses the performance page picture and
  // its own range constants.
  speedView.Create(hwnd_, IDB_PERFORMANCE_NORMAL, 330, 418, 260, 60, 120, 232);
  auto speed = std::make_unique<CPngHSliderBar>();
  speed->Create(thumb, speedView, 512, RECT{P::kSpeedSlider.left, P::kSpeedSlider.top, P::kSpeedSlider.right,
                                            P::kSpeedSlider.bottom});
  speed->minimum = speed->thumb.minimum = speed->thumb.lowerLimit = P::kSpeedMinimum;
  speed->maximum = speed->thumb.maximum = speed->thumb.upperLimit = P::kSpeedMaximum;
  speed->clickLeft = P::kSpeedClickLeft, speed->clickRight = P::kSpeedClickRight;
  speed->SetBackground(CopyBitmapArea(speedView.Picture(), P::kSpeedSlider.left, P::kSpeedSlider.top,
                                      P::kSpeedSlider.Width(), P::kSpeedSlider.Height()));
  speed->thumb.SetPos(10);
  sliders_.push_back(std::move(speed));

  // Colour buttons: normal, hovered, pressed.
  Title(L"Colour buttons: normal, pressed", 620, 400);
  for (int i = 0; i < 2; ++i) {
    auto button = std::make_unique<CColorBtn>();
    // Two 21×21 colour buttons at x 620 and 660; the second is held pressed with BM_SETSTATE.
    button->Create(RECT{620 + i * 40, 422, 641 + i * 40, 443}, hwnd_);
    button->SetColor(i ? RGB(250, 5, 126) : RGB(19, 231, 147));
    if (i == 1) button->SendMessage(BM_SETSTATE, TRUE);
    colours_.push_back(std::move(button));
  }

  // Progress bars at 0, 50 and 100 percent.
  Title(L"Progress bar: 0, 50, 100", 20, 520);
  progressNormal_ = LoadPicture(F::SkinPath(ProgramFolder(), F::kProgressFolder, F::kProgressNormal));
  progressOver_ = LoadPicture(F::SkinPath(ProgramFolder(), F::kProgressFolder, F::kProgressOver));
  for (int i = 0; i < 3; ++i) {
    auto bar = std::make_unique<CPngHProgressBar>();
    // Each bar is 260×9 and they sit 16 px apart.
    bar->Create(hwnd_, RECT{20, 540 + i * 16, 280, 549 + i * 16});
    bar->SetImages(progressOver_.get(), progressNormal_.get(), 35, 47, 260, 9);
    bar->maximum = 100;
    // Values 0, 50 and 100 against a maximum of 100 give empty, half and full bars.
    bar->value = i * 50;
    bars_.push_back(std::move(bar));
  }

  // The macro list with a rename open, and an event list with its icons.
  Title(L"Lists: macros (renaming row 2), events with icons", 330, 520);
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
  // Both lists share one owner-draw style and are told apart only by rectangle and ID: 256 for
  // macros, 257 for events.
  for (CListBoxEx* list : {&macros_, &events_}) {
    list->Create(listStyle, list == &macros_ ? RECT{330, 540, 500, 690} : RECT{510, 540, 700, 690}, hwnd_,
                 list == &macros_ ? 256 : 257);
    list->itemHeight = 18;
    list->textColour = RGB(83, 97, 103);
    list->selectedTextColour = RGB(21, 140, 185);
    list->selectionColour = RGB(20, 20, 20);
    list->SetBackgroundBrush(Brush(CreateSolidBrush(RGB(0, 0, 0))));
  }
  macros_.renameEnabled = true;
  for (const wchar_t* name : {L"Reload", L"Burst fire", L"Build order", L"Emote"}) macros_.AddRow(1, name, 0, false);
  events_.AddRow(0x41, L"A", 3, false);
  events_.AddRow(50, L"50  ms", 4, false);
  events_.AddRow(0x41, L"A", 2, false);
  events_.AddRow(120, L"120  ms", 4, false);
  events_.AddRow(0x10, L"Shift", 3, false);
  ::SendMessageW(events_, LB_SETCURSEL, 1, 0);

  // The tray menu's items, plain and selected.
  Title(L"Tray menu items: plain, selected", 720, 520);
  // The menu gets its items before menu_'s window is created, because that window's first paint
  // reads them.
  menu_.menu.CreatePopupMenu();
  menu_.menu.AppendItem(24576, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG, L"Open");
  menu_.menu.AppendItem(24577, IDI_TRAY_EXIT, IDI_TRAY_EXIT, L"Exit");
  menu_.CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, RECT{720, 540, 880, 584}, hwnd_, 0);

  // Timer 1 reaches WindowProc as WM_TIMER, which destroys the gallery.
  if (exitAfter) SetTimer(1, exitAfter);
  SetForegroundWindow(hwnd_);
  // Hover and rename need the window in front and the mouse over the tab.
  POINT overTab{50, 14};
  // The real cursor is moved over tab index 2 (Profile3). WM_MOUSEMOVE is also sent directly, so
  // the tab gets its hover look even if the cursor move produces no message.
  ClientToScreen(*tabs_[2], &overTab);
  SetCursorPos(overTab.x, overTab.y);
  ::SendMessageW(*tabs_[2], WM_MOUSEMOVE, 0, MAKELPARAM(50, 14));
  // Row index 1 is "Burst fire", the second macro, matching "renaming row 2".
  macros_.StartRename(1);
  return true;
}

// Only the background and the labels are painted here; every control paints itself as a child
// window.
void Gallery::DoPaint(HDC dc) {
  RECT client = GetClientRect();
  Brush background(CreateSolidBrush(RGB(30, 33, 37)));
  FillRect(dc, &client, background.Get());
  SelectScope font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(190, 200, 206));
  for (const Label& label : labels_) {
    TextOutW(dc, label.x, label.y, label.text.c_str(), static_cast<int>(label.text.size()));
  }
}

// Any timer ends the gallery. After WM_DESTROY posts quit, the message still goes on to the base
// handler.
LRESULT Gallery::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      DestroyWindow();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return CPaintedWnd::WindowProc(message, wParam, lParam);
}

}  // namespace

// "--dialogs": the message box with two buttons and the progress dialog at 60, for a screenshot.
int ShowDialogs(UINT exitAfter) {
  // The table is static and holds just the keys the progress dialog and the info box look up.
  static const auto language = tarn::LanguageTable::FromMap(
      {{"str_ok", u"OK"}, {"str_cancel", u"Cancel"}, {"str_tips", u"Tips"},
       {"str_resetinfo", u"Restore the factory settings of this profile? Its macro links and bound program are cleared."},
       {"str_probar_msg1", u"Writing the settings into the mouse..."}});
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // Cut back to the folder with its trailing backslash, which is passed to the progress dialog.
  std::wstring folder(exe);
  folder.erase(folder.find_last_of(L'\\') + 1);
  static const tarn::win::FontSet fonts;
  tarn::win::CProgressDlg progress(nullptr, language, fonts, folder);
  progress.Create(nullptr);
  progress.ShowWindow(SW_SHOWNORMAL);
  progress.MoveWindow(40, 40, 330, 76);
  progress.SetProgress(60);
  // The timer has no window, so its callback runs from whatever message loop is active, including
  // the info box's. ExitProcess therefore ends the program even while the box is open.
  if (exitAfter) SetTimer(nullptr, 0, exitAfter, [](HWND, UINT, UINT_PTR, DWORD) { ExitProcess(0); });
  // ShowDialogs returns 0 once this call returns.
  tarn::win::ShowInfoBox(nullptr, language, fonts, language.Text("str_resetinfo"), tarn::InfoBoxMode::OkCancel);
  return 0;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  UINT exitAfter = 0;
  // The option is 13 characters long including its space, so the number starts right after it. For
  // example, "--exit-after 3000" gives 3000 ms. A missing or non-numeric value gives 0, which sets
  // no timer.
  if (const wchar_t* option = std::wcsstr(commandLine, L"--exit-after ")) exitAfter = std::wcstoul(option + 13, nullptr, 10);
  // GDI+ is started before any code path that loads skin pictures, both the dialogs and the
  // gallery.
  EnsureGdiplus();
  // "--dialogs" is matched anywhere in the command line, and it is checked after the exit delay
  // has been read, so the two options combine.
  if (std::wcsstr(commandLine, L"--dialogs")) return ShowDialogs(exitAfter);
  Gallery gallery;
  if (!gallery.Open(exitAfter)) return 1;
  // The loop runs until the quit message posted on WM_DESTROY.
  return RunMessageLoop();
}
