/*
 * Builds and runs the skinned info box. OnInitDialog picks the one- or two-button pictures by
 * mode, makes the buttons, describes them for screen readers and ties each one to the result it
 * ends the dialog with. DoPaint lays the title and the message over the picture.
 * PreTranslateMessage turns Enter and Escape into OK and Cancel before the base class sees them.
 * ShowInfoBox runs the box modally and reports whether OK was chosen.
 */
#include "win/shell/message_box.h"

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "win/framework/accessible.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/language_text.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace L = tarn::layout::info_box;

CInfoDlg::CInfoDlg(HWND owner, const LanguageTable& language, const FontSet& fonts, std::u16string message,
                   InfoBoxMode mode)
    : CSkinPopupDlg(IDD_INFO_BOX, owner), language_(language), fonts_(fonts), message_(std::move(message)), mode_(mode) {}

BOOL CInfoDlg::OnInitDialog() {
  CSkinPopupDlg::OnInitDialog();
  SetWindowText(kInfoDlgTitle);
  const bool two = mode_ == InfoBoxMode::OkCancel;
  if (two) {
    // OkCancel takes the two-button pictures and any other mode the one-button ones; the OK
    // button's rectangle below follows the same choice.
    TakePictures(IDB_INFO_TWO_NORMAL, IDB_INFO_TWO_HOVER, IDB_INFO_TWO_PRESSED, L::kSize);
  } else {
    TakePictures(IDB_INFO_ONE_NORMAL, IDB_INFO_ONE_HOVER, IDB_INFO_ONE_PRESSED, L::kSize);
  }

  // Each button gets the shared fonts before it is made; an empty caption, as the close button's,
  // leaves it with neither caption nor tooltip.
  auto make = [&](CGDIBitmapBtn& button, const tarn::layout::Rect& r, std::u16string_view caption) {
    button.fonts = &fonts_;
    skin_.MakeButton(button, r, hwnd_);
    button.UseTextCaptions();
    if (!caption.empty()) {
      button.SetCaption(ToWide(caption));
      button.SetTooltip(ToWide(caption));
    }
  };
  make(close_, L::kClose, u"");
  make(ok_, two ? L::kOkWithCancel : L::kOkAlone, language_.Text("str_ok"));
  if (two) make(cancel_, L::kCancel, language_.Text("str_cancel"));
  skin_.ReleaseLooks();
  // A reader hears the box's title and its message with the first button it comes to.
  const TextSource message = [this] { return ToWide(message_); };
  DescribeDialog(hwnd_, Spoken(language_, L::kTexts[0].key), message);
  DescribeButton(ok_, ButtonRole::Push, [this] { return ok_.Caption(); }, message);
  if (two) DescribeButton(cancel_, ButtonRole::Push, [this] { return cancel_.Caption(); }, message);
  DescribeButton(close_, ButtonRole::Push, Spoken(language_, "str_close"));
  commands_.Add(ok_, [this] { EndDialog(IDOK); });
  commands_.Add(close_, [this] { EndDialog(IDCANCEL); });
  commands_.Add(cancel_, [this] { EndDialog(IDCANCEL); });
  return TRUE;
}

bool CInfoDlg::PreTranslateMessage(MSG* message) {
  // Enter answers OK and Escape Cancel; Space presses nothing.
  if (message->message == WM_KEYDOWN) {
    if (message->wParam == VK_RETURN) {
      EndDialog(IDOK);
      return true;
    }
    if (message->wParam == VK_ESCAPE) {
      EndDialog(IDCANCEL);
      return true;
    }
  }
  return CSkinPopupDlg::PreTranslateMessage(message);
}

void CInfoDlg::AppendFocusStops(FocusStops& stops) {
  // Only buttons that have a window become stops, so in one-button mode cancel_, which was never
  // made, is left out.
  for (const CGDIBitmapBtn* button : {&ok_, &cancel_, &close_})
    if (button->GetSafeHwnd()) stops.push_back({button->GetSafeHwnd()});
}

void CInfoDlg::DoPaint(HDC dc) {
  CSkinPopupDlg::DoPaint(dc);
  const TextPainter painter = LabelPainter(dc, fonts_, ToColorRef(palette::kText));
  // The title's key is the same one the dialog is spoken by in OnInitDialog.
  painter.Draw(Text(language_, L::kTexts[0].key), L::kTexts[0].rect, kLabelFormat | DT_WORDBREAK | DT_NOCLIP);
  // Wrapped over as many lines as the box has room for.
  painter.Draw(ToWide(message_), L::kMessage, DT_VCENTER | DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS);
}

bool ShowInfoBox(HWND owner, const LanguageTable& language, const FontSet& fonts, std::u16string_view message,
                 InfoBoxMode mode) {
  CInfoDlg box(owner, language, fonts, std::u16string(message), mode);
  // Every result other than IDOK, including the close button and Escape, gives false.
  return box.DoModal() == IDOK;
}

}  // namespace tarn::win
