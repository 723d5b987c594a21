#pragma once
// A number edit without a box of its own: its background is the owner's picture under it, and typed numbers
// are held within minimumValue..maximumValue.

#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/win_util.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CBitmapEdit : public CEdit, public UsesFonts {
 public:
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
  // Copies that area of the picture (the edit's own rectangle) as the background.
  void SetBackground(HBITMAP picture, int left, int top, int width, int height);

  unsigned minimumValue = 0;
  unsigned maximumValue = 10;
  static constexpr COLORREF kTextColour = ToColorRef(palette::kBoxText);

 protected:
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnTextChanged();

  Bitmap backgroundImage_;
  Brush backgroundBrush_;
};

}  // namespace tarn::win
