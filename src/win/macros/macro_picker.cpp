/*
 * Shows the stored macros in an owner-drawn list inside a skinned popup and reports which one the
 * user takes. RunMacroPicker builds the dialog, sets preselect and runs it modally. OnInitDialog
 * makes the buttons and the list, fills the list from the MacroStore through LoadList, then
 * applies preselect. OK, Enter in the list, Escape, the close button and WM_CLOSE all end the
 * dialog; only Accept fills chosen_, and each cancelling path clears it first.
 * kPickerReloadMessage refills the list while the dialog is open.
 */
#include "win/macros/macro_picker.h"

#include <vector>

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/macros/macro_store.h"
#include "win/framework/accessible.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_messages.h"
#include "win/shell/language_text.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace {

namespace L = tarn::layout::macro_picker;

}  // namespace

CDlgMacro::CDlgMacro(HWND owner, const LanguageTable& language, const FontSet& fonts, MacroStore& macros)
    : CSkinPopupDlg(IDD_MACRO_PICKER, owner), language_(language), fonts_(fonts), macros_(macros) {}

BOOL CDlgMacro::OnInitDialog() {
  CSkinPopupDlg::OnInitDialog();
  // Cleared on every open, so a dialog object shown again does not report an earlier choice.
  chosen_.reset();
  SetWindowText(kMacroPickerTitle);

  TakePictures(IDB_PICKER_NORMAL, IDB_PICKER_HOVER, IDB_PICKER_PRESSED, L::kSize);

  ok_.fonts = &fonts_;
  list_.fonts = &fonts_;
  skin_.MakeButton(ok_, L::kOk, hwnd_);
  // The same language text serves as both caption and tooltip.
  const std::wstring ok = ToWide(language_.Text("str_ok"));
  ok_.SetCaption(ok);
  ok_.SetTooltip(ok);
  // Lit at rest, grey under the cursor: the other way round from the other buttons.
  ok_.captionNormal = ToColorRef(palette::kLit);
  ok_.captionHover = ToColorRef(palette::kText);
  ok_.captionPressed = ToColorRef(palette::kLit);
  skin_.MakeButton(close_, L::kClose, hwnd_);
  skin_.ReleaseLooks();
  commands_.Add(ok_, [this] { Accept(); });
  commands_.Add(close_, [this] {
    chosen_.reset();
    EndDialog(IDCANCEL);
  });

  // If the list cannot be created, its colours are skipped and LoadList, which checks for the
  // window, fills nothing; the dialog still opens.
  if (list_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                   ScaledRect(hwnd_, L::kList), hwnd_, kMacroPickerListId)) {
    list_.itemHeight = skin_.scale(L::kListRowHeight);
    list_.textColour = ToColorRef(palette::kPickerText);
    list_.selectedTextColour = ToColorRef(palette::kAccent);
    list_.selectionColour = ToColorRef(palette::kPickerSelection);
    list_.SetBackgroundBrush(Brush(CreateSolidBrush(ToColorRef(palette::kPickerField))));
    list_.renameEnabled = false;
  }
  LoadList();
  DescribeDialog(hwnd_, Spoken(language_, L::kTexts[0].key));
  DescribeList(list_, Spoken(language_, L::kTexts[0].key));
  DescribeButton(ok_, ButtonRole::Push, [this] { return ok_.Caption(); });
  DescribeButton(close_, ButtonRole::Push, Spoken(language_, "str_close"));
  // A preselection past the last row selects nothing.
  list_.SendMessage(LB_SETCURSEL, preselect == 0 ? WPARAM(-1) : WPARAM(preselect - 1));
  return TRUE;
}

// Rebuilds the rows in the store's enumeration order; Accept later pairs the selected row with
// that row's item data.
void CDlgMacro::LoadList() {
  if (!list_.GetSafeHwnd()) return;
  list_.SendMessage(LB_RESETCONTENT);
  std::vector<MacroListItem> macros;
  macros_.EnumMacros(macros);
  for (const MacroListItem& macro : macros) list_.AddRow(macro.macroId, ToWide(macro.name), 0, false);
  // Adding selects and scrolls to each new row; the picker starts at the top, without a choice.
  list_.SendMessage(LB_SETCURSEL, WPARAM(-1));
  list_.SendMessage(LB_SETTOPINDEX, 0);
}

void CDlgMacro::Accept() {
  // LB_ERR is -1; the extra row >= 0 test also turns away any other negative result.
  const LRESULT row = list_.GetSafeHwnd() ? list_.SendMessage(LB_GETCURSEL) : LB_ERR;
  if (row != LB_ERR && row >= 0) {
    const LRESULT data = list_.SendMessage(LB_GETITEMDATA, WPARAM(row));
    // If the item data cannot be read, chosen_ stays empty even though a row was selected.
    if (data != LB_ERR) chosen_ = MacroPick{static_cast<int>(row), static_cast<std::uint32_t>(data)};
  }
  // Without a selection the picker still closes with OK; the caller sees that nothing was chosen.
  EndDialog(IDOK);
}

// Only controls whose windows exist are listed, in the order list, OK, close.
void CDlgMacro::AppendFocusStops(FocusStops& stops) {
  for (HWND control : {list_.GetSafeHwnd(), ok_.GetSafeHwnd(), close_.GetSafeHwnd()})
    if (control) stops.push_back({control});
}

bool CDlgMacro::OnEscapeKey() {
  chosen_.reset();
  EndDialog(IDCANCEL);
  return true;
}

bool CDlgMacro::OnEnterKey() {
  // Enter accepts only while the list has the focus; otherwise false is returned and the key is
  // left to other handling.
  if (::GetFocus() != list_.GetSafeHwnd()) return false;
  Accept();
  return true;
}

void CDlgMacro::DoPaint(HDC dc) {
  CSkinPopupDlg::DoPaint(dc);
  // The caption comes from the first layout text, the same key the dialog and list are announced
  // by.
  LabelPainter(dc, fonts_, ToColorRef(palette::kPageText)).Draw(Text(language_, L::kTexts[0].key), L::kTexts[0].rect);
}

LRESULT CDlgMacro::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closed by its title when the mouse goes away or the program quits.
      chosen_.reset();
      EndDialog(IDCANCEL);
      return 0;
    case kPickerReloadMessage:
      LoadList();
      // A reload also drops the selection and scrolls back to the top, as LoadList does.
      return 1;
    default:
      break;
  }
  return CSkinPopupDlg::WindowProc(message, wParam, lParam);
}

// Gives nullopt on any close other than IDOK; on IDOK the result can still be empty when no row
// was selected. For example, preselect 3 opens with the third row (index 2) selected.
std::optional<MacroPick> RunMacroPicker(HWND owner, const LanguageTable& language, const FontSet& fonts, MacroStore& macros,
                                        std::uint32_t preselect) {
  CDlgMacro picker(owner, language, fonts, macros);
  picker.preselect = preselect;
  if (picker.DoModal() != IDOK) return std::nullopt;
  return picker.Chosen();
}

}  // namespace tarn::win
