#pragma once
// A rectangular skinned button: normal, hover, pressed and disabled images cut from the owner's pictures, an
// optional caption, check mode, and hover tracked through the mouse capture.

#include <string>

#include "win/controls/skin_button.h"
#include "win/framework/gdi.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CGDIBitmapBtn : public CSkinButton {
 public:
  // Owner-drawn child with id 0 at rect (owner's client coordinates); owners tell buttons apart by handle.
  bool Create(const RECT& rect, HWND owner);
  // Cuts (right - left) x (bottom - top) images from each source that is loaded; a null source keeps its image.
  void SetBitmaps(HBITMAP normalSource, HBITMAP hoverSource, HBITMAP pressedSource, HBITMAP disabledSource,
                  int left, int top, int right, int bottom);
  void SetCaption(const std::wstring& text);
  const std::wstring& Caption() const { return caption_; }
  bool IsHover() const { return hover_; }

  bool checkMode = false;
  bool clickToggles = false;
  bool hoverEnabled = true;
  bool largeFont = false;
  static constexpr COLORREF kCaptionDisabled = ToColorRef(palette::kCaptionDisabled);

 protected:
  void DoPaint(HDC dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

 private:
  void OnMouseMove(WPARAM keys, LPARAM point);

  Bitmap normalImage_, hoverImage_, pressedImage_, disabledImage_;
  Font font_;
  bool fontLarge_ = false;
  std::wstring caption_;
  bool hover_ = false;
};

}  // namespace tarn::win
