/*
 * Shows a skinned modal message box. OnInitDialog picks the one- or two-button picture set,
 * centres the fixed-size box and makes its buttons. WM_PAINT draws the picture, title and message
 * through Paint. A button, Enter or Escape ends the box with IDOK or IDCANCEL, and ShowInfoBox
 * turns that into true for OK.
 */
#include "app/info_dlg.h"

#include "i18n/language_table.h"
#include "app/window_helpers.h"
#include "layout/dialogs.h"
#include "platform/win_text.h"
#include "res/resource.h"

namespace tarn::win {

namespace {

namespace L = tarn::layout::info_box;

constexpr COLORREF kTextColor = RGB(83, 97, 103);

}  // namespace

CInfoDlg::CInfoDlg(HWND owner, const LanguageTable& language, std::u16string message, InfoBoxMode mode)
    : CDialog(IDD_INFO_BOX, owner), language_(language), message_(std::move(message)), mode_(mode) {}

BOOL CInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kInfoDlgTitle);
  // OkCancel uses the two-button pictures and layout; every other mode gets OK alone.
  const bool two = mode_ == InfoBoxMode::OkCancel;
  normal_ = SharedResourceBitmap(two ? IDB_INFO_TWO_NORMAL : IDB_INFO_ONE_NORMAL);
  hover_ = SharedResourceBitmap(two ? IDB_INFO_TWO_HOVER : IDB_INFO_ONE_HOVER);
  pressed_ = SharedResourceBitmap(two ? IDB_INFO_TWO_PRESSED : IDB_INFO_ONE_PRESSED);

  const int width = L::kSize.width, height = L::kSize.height;
  // Centred in the primary screen's full-screen client area: a 1920-wide area and a 400-wide box
  // give x = (1920 - 400) / 2 = 760.
  MoveWindow((GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2, (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2, width,
             height);
  font_ = CreateShellFont(14, 300);

  // Every button is cut from the same three pictures at its own rectangle, and the disabled look
  // reuses the normal picture. An empty caption, as the close button has, leaves the button
  // without text or tooltip.
  auto make = [&](CGDIBitmapBtn& button, const tarn::layout::Rect& r, std::u16string_view caption) {
    button.Create(ToRect(r), *this);
    button.SetBitmaps(normal_->Get(), hover_->Get(), pressed_->Get(), normal_->Get(), r.left, r.top, r.right, r.bottom);
    button.captionNormal = kTextColor;
    button.captionHover = RGB(255, 255, 255);
    button.captionPressed = RGB(255, 255, 255);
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
  // The close button answers as Cancel does.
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
  if (IsSwallowedKey(*message)) return true;
  return CDialog::PreTranslateMessage(message);
}

LRESULT CInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc) { Paint(dc); });
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is handled: the buffered paint covers the whole box,
      // so an erase would only flicker.
      return 1;
    case WM_LBUTTONDOWN:
      // Dragged by any free spot.
      StartWindowDrag(hwnd_, hwnd_, lParam);
      // The code breaks here rather than returning, so the base procedure still receives the
      // button-down.
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CInfoDlg::Paint(HDC dc) {
  if (normal_) DrawBitmap(dc, normal_->Get(), 0, 0);
  // The font stays selected for both DrawTextW calls and is put back when the scope ends.
  SelectScope font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColor);
  RECT title = ToRect(L::kTitle);
  const std::wstring titleText = ToWide(language_.Text("str_tips"));
  DrawTextW(dc, titleText.c_str(), -1, &title, 0x8134);
  RECT text = ToRect(L::kMessage);
  const std::wstring messageText = ToWide(message_);
  DrawTextW(dc, messageText.c_str(), -1, &text, 0x8114);
}

bool ShowInfoBox(HWND owner, const LanguageTable& language, std::u16string_view message, InfoBoxMode mode,
                 bool& flag) {
  CInfoDlg box(owner, language, std::u16string(message), mode);
  // The flag is set only while DoModal's loop runs, so other code can tell that a box is up.
  flag = true;
  const INT_PTR result = box.DoModal();
  flag = false;
  return result == IDOK;
}

}  // namespace tarn::win
