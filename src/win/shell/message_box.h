#pragma once
// The program's own skinned message box: a title, a message and OK, or OK and Cancel.

#include <memory>
#include <string>

#include "core/platform/dialogs_port.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/framework/font_set.h"
#include "win/shell/skin_popup.h"

namespace tarn {
class LanguageTable;
}  // namespace tarn

namespace tarn::win {

inline constexpr wchar_t kInfoDlgTitle[] = L"KelvoTarnInfoDlg";

class CInfoDlg : public CSkinPopupDlg {
 public:
  CInfoDlg(HWND owner, const LanguageTable& language, const FontSet& fonts, std::u16string message,
           InfoBoxMode mode);

 protected:
  BOOL OnInitDialog() override;
  bool PreTranslateMessage(MSG* message) override;
  void DoPaint(HDC dc) override;
  // OK (and Cancel), then the close button: Tab moves among them for a reader to hear each. Enter still
  // answers OK and Escape Cancel wherever the focus is, and Space presses nothing.
  void AppendFocusStops(FocusStops& stops) override;
  bool OnNavigationKey(MSG* message) override {
    const WPARAM key = message->wParam;
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) return false;
    return CSkinPopupDlg::OnNavigationKey(message);
  }
  // Unlike the other popups, a message box answers a close from outside (Cancel) or an OK command.
  void OnOK() override { EndDialog(IDOK); }
  void OnCancel() override { EndDialog(IDCANCEL); }

 private:
  const LanguageTable& language_;
  const FontSet& fonts_;
  std::u16string message_;
  InfoBoxMode mode_;
  CGDIBitmapBtn ok_, cancel_, close_;
};

// Runs the box modally and returns true for OK. The program shows it through the session's dialogs port,
// which counts it as open while it runs.
bool ShowInfoBox(HWND owner, const LanguageTable& language, const FontSet& fonts, std::u16string_view message,
                 InfoBoxMode mode);

}  // namespace tarn::win
