#include "win/shell/message_box.h"

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"

namespace tarn::win {

namespace L = tarn::layout::info_box;

CInfoDlg::CInfoDlg(HWND owner, const LanguageTable& language, std::u16string message, InfoBoxMode mode)
    : CSkinPopupDlg(IDD_INFO_BOX, owner), language_(language), message_(std::move(message)), mode_(mode) {}

BOOL CInfoDlg::OnInitDialog() {
  CSkinPopupDlg::OnInitDialog();
  SetWindowText(kInfoDlgTitle);
  const bool two = mode_ == InfoBoxMode::OkCancel;
  skin_ = two ? SkinPictures::Load(IDB_INFO_TWO_NORMAL, IDB_INFO_TWO_HOVER, IDB_INFO_TWO_PRESSED)
              : SkinPictures::Load(IDB_INFO_ONE_NORMAL, IDB_INFO_ONE_HOVER, IDB_INFO_ONE_PRESSED);
  CentreWindow(hwnd_, SIZE{L::kSize.width, L::kSize.height});
  font_ = CreateShellFont(14, 300);

  auto make = [&](CGDIBitmapBtn& button, const tarn::layout::Rect& r, std::u16string_view caption) {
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
  return TRUE;
}

bool CInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (ok_.IsSender(lParam)) EndDialog(IDOK);
  else if (cancel_.IsSender(lParam) || close_.IsSender(lParam)) EndDialog(IDCANCEL);
  return CDialog::OnCommand(wParam, lParam);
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

void CInfoDlg::DoPaint(HDC dc) {
  CSkinPopupDlg::DoPaint(dc);
  SelectScope font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(palette::kText));
  RECT title = ToRect(L::kTitle);
  const std::wstring titleText = ToWide(language_.Text("str_tips"));
  DrawTextW(dc, titleText.c_str(), -1, &title, 0x8134);
  RECT text = ToRect(L::kMessage);
  const std::wstring messageText = ToWide(message_);
  DrawTextW(dc, messageText.c_str(), -1, &text, 0x8114);
}

bool ShowInfoBox(HWND owner, const LanguageTable& language, std::u16string_view message, InfoBoxMode mode) {
  CInfoDlg box(owner, language, std::u16string(message), mode);
  return box.DoModal() == IDOK;
}

}  // namespace tarn::win
