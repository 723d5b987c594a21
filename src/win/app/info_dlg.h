#pragma once
// The program's own skinned message box: a title, a message and OK, or OK and Cancel.

#include <memory>
#include <string>

#include "controls/gdi_bitmap_btn.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "platform/dialogs_port.h"

namespace tarn {
class LanguageTable;
struct ModalFlags;
}  // namespace tarn

namespace tarn::win {

inline constexpr wchar_t kInfoDlgTitle[] = L"KelvoTarnInfoDlg";

class CInfoDlg : public CDialog {
 public:
  CInfoDlg(HWND owner, const LanguageTable& language, std::u16string message, InfoBoxMode mode);

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);

  const LanguageTable& language_;
  std::u16string message_;
  InfoBoxMode mode_;
  std::shared_ptr<const Bitmap> normal_, hover_, pressed_;
  CGDIBitmapBtn ok_, cancel_, close_;
  Font font_;
};

// Runs the box modally and returns true for OK. `flag` (InfoBoxOpen, or ModalDialogOpen for the Reset
// question) is set while it runs.
bool ShowInfoBox(HWND owner, const LanguageTable& language, std::u16string_view message, InfoBoxMode mode,
                 bool& flag);

}  // namespace tarn::win
