#pragma once
// What the two picture buttons share: owner drawing reflected from the parent, a checked state, caption
// colours, and a tooltip that lives and dies with the button.

#include <string>

#include "win/controls/button_tooltip.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CSkinButton : public CButton {
 public:
  // Stores the value and repaints only when it changes.
  void SetChecked(bool value);
  bool IsChecked() const { return checked_; }
  void SetTooltip(const std::wstring& text);
  HWND TooltipHandle() const { return tooltip_.Handle(); }

  COLORREF captionNormal = RGB(189, 189, 200);
  COLORREF captionHover = RGB(255, 255, 255);
  COLORREF captionPressed = RGB(38, 29, 5);

  // Mouse messages to the button are passed to its tooltip.
  bool PreTranslateMessage(MSG* message) override;

 protected:
  virtual void DrawItem(const DRAWITEMSTRUCT& draw) = 0;
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool checked_ = false;

 private:
  ButtonTooltip tooltip_;
};

}  // namespace tarn::win
