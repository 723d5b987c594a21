#pragma once
// What the two picture buttons share: owner drawing through the framework's one DoPaint, a checked state,
// caption colours, and a tooltip that lives and dies with the button.

#include <string>

#include "win/controls/button_tooltip.h"
#include "win/framework/font_set.h"
#include "win/framework/win_util.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CSkinButton : public COwnerDrawButton, public UsesFonts {
 public:
  // Stores the value and repaints only when it changes.
  void SetChecked(bool value);
  bool IsChecked() const { return checked_; }
  // The tip in the program's label font at the button's scale (a face that has the language's letters).
  void SetTooltip(const std::wstring& text);
  HWND TooltipHandle() const { return tooltip_.Handle(); }

  // The skin's grey caption that turns white under the cursor and when pressed or checked.
  void UseTextCaptions() {
    captionNormal = ToColorRef(palette::kText);
    captionHover = captionPressed = ToColorRef(palette::kLit);
  }

  COLORREF captionNormal = ToColorRef(palette::kCaptionDefault);
  COLORREF captionHover = ToColorRef(palette::kLit);
  COLORREF captionPressed = ToColorRef(palette::kCaptionDefaultPressed);

  // Mouse messages to the button are passed to its tooltip.
  bool PreTranslateMessage(MSG* message) override;
  // Cuts the looks it left for later (until the window's first paint) from picture `pictureId`, which the
  // window holds now.
  virtual void CutLooksLeft(int /*pictureId*/) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What a mouse move means to the button class: while the left button holds the capture, the button shows
  // pushed only with the cursor over it. The class's hot tracking is left out: an owner-drawn button never
  // shows it, and Wine carries it out by polling the cursor for as long as it rests on the button.
  void TrackPush(WPARAM keys, LPARAM point);

  bool checked_ = false;

 private:
  ButtonTooltip tooltip_;
};

}  // namespace tarn::win
