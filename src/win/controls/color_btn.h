#pragma once
// A button that shows a colour: its whole face in the colour, with an optional frame telling its state.

#include "win/framework/wnd.h"

namespace tarn::win {

class CColorBtn : public CButton {
 public:
  bool Create(const RECT& rect, HWND owner, UINT id = 0);
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return colour_; }
  bool IsHover() const { return hover_; }

  bool showFrame = true;
  COLORREF frameNormal = RGB(64, 74, 82);
  COLORREF frameHover = RGB(21, 140, 185);
  COLORREF framePressed = RGB(255, 255, 255);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void SetHover(bool hover);

  COLORREF colour_ = RGB(0, 0, 0);
  bool hover_ = false;
};

}  // namespace tarn::win
