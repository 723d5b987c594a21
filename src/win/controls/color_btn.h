#pragma once
// A button that shows a colour: its whole face in the colour, with an optional frame telling its state.

#include "win/framework/win_util.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CColorBtn : public COwnerDrawButton {
 public:
  bool Create(const RECT& rect, HWND owner, UINT id = 0);
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return colour_; }
  bool IsHover() const { return hover_; }

  bool showFrame = true;
  COLORREF frameNormal = ToColorRef(palette::kFrame);
  COLORREF frameHover = ToColorRef(palette::kAccent);
  COLORREF framePressed = ToColorRef(palette::kLit);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;

 private:
  void SetHover(bool hover);

  COLORREF colour_ = ToColorRef(palette::kBlack);
  bool hover_ = false;
};

}  // namespace tarn::win
