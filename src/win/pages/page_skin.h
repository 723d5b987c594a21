#pragma once
// What the performance and lighting pages share: their three pictures, buttons cut from them, sliders
// laid over them and the texts painted on them.

#include <windows.h>

#include <memory>
#include <span>
#include <string>

#include "core/layout/rect.h"
#include "core/layout/texts.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/png_slider.h"
#include "win/framework/gdi.h"
#include "win/shell/skin_pictures.h"

namespace tarn {
class LanguageTable;
}

namespace tarn::win {

// Buttons and sliders over a page's normal, hover and pressed pictures (the page's own, which it holds while
// it can be seen).
class PageSkin {
 public:
  void Use(const SkinPictures& pictures) { pictures_ = &pictures; }
  HBITMAP Normal() const { return pictures_ ? pictures_->Normal() : nullptr; }
  // A check-mode button over rect whose looks are that area of the three pictures.
  void CreateButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const;
  // A slider over rect (the layout's, scaled to the owner) with the skin's thumb, the range for bar and thumb, clicks mapped across
  // clickLeft..clickRight and the normal picture under it as its background.
  void CreateSlider(CPngHSliderBar& slider, const std::u16string& appDirectory, HWND owner, UINT id,
                    const layout::Rect& rect, int minimum, int maximum, int clickLeft, int clickRight) const;

 private:
  const SkinPictures* pictures_ = nullptr;
};

// Paints the texts in `font` as the pages' labels look: one line, vertically centred, cut with an ellipsis;
// their rectangles at `scale`.
void DrawPageTexts(HDC dc, HFONT font, const LanguageTable& language, std::span<const layout::TextBox> texts,
                   layout::Scale scale);

}  // namespace tarn::win
