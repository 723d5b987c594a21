#pragma once
// A rectangular skinned button: normal, hover, pressed and disabled images cut from the owner's pictures, an
// optional caption, check mode, and hover tracked through the mouse capture.

#include <string>

#include "controls/button_tooltip.h"
#include "framework/gdi.h"
#include "framework/wnd.h"

namespace tarn::win {

class CGDIBitmapBtn : public CButton {
 public:
  // Owner-drawn child with id 0 at rect (owner's client coordinates); owners tell buttons apart by handle.
  bool Create(const RECT& rect, HWND owner);
  // Cuts (right - left) x (bottom - top) images from each source that is loaded; a null source keeps its image.
  void SetBitmaps(HBITMAP normalSource, HBITMAP hoverSource, HBITMAP pressedSource, HBITMAP disabledSource,
                  int left, int top, int right, int bottom);
  void SetCaption(const std::wstring& text);
  const std::wstring& Caption() const { return caption_; }
  void SetChecked(bool value);
  bool IsChecked() const { return checked_; }
  bool IsHover() const { return hover_; }
  void SetTooltip(const std::wstring& text);
  HWND TooltipHandle() const { return tooltip_.Handle(); }

  bool checkMode = false;
  bool clickToggles = false;
  bool hoverEnabled = true;
  bool largeFont = false;
  COLORREF captionNormal = RGB(189, 189, 200);
  COLORREF captionHover = RGB(255, 255, 255);
  COLORREF captionPressed = RGB(38, 29, 5);
  static constexpr COLORREF kCaptionDisabled = RGB(38, 42, 39);

  bool PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PreSubclassWindow() override;

 private:
  void DrawItem(const DRAWITEMSTRUCT& draw);
  void OnMouseMove(WPARAM keys, LPARAM point);

  Bitmap normalImage_, hoverImage_, pressedImage_, disabledImage_;
  Font font_;
  bool fontLarge_ = false;
  std::wstring caption_;
  bool checked_ = false;
  bool hover_ = false;
  ButtonTooltip tooltip_;
};

}  // namespace tarn::win
