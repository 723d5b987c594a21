/*
 * Builds a page's controls over the pictures it lends through Use: buttons cut from the three
 * pictures, sliders laid over the normal picture, and labels painted in the page's text colour;
 * Use must come first, as without pictures CreateButton leaves the button uncreated.
 */
#include "win/pages/page_skin.h"

#include "core/i18n/language_table.h"
#include "core/layout/skin_files.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/shell/language_text.h"

namespace tarn::win {

void PageSkin::CreateButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const {
  if (!pictures_ || !pictures_->MakeButton(button, rect, owner)) return;
  // The page decides what is selected; a click only tells it.
  button.checkMode = true;
  button.clickToggles = false;
}

void PageSkin::CreateSlider(CPngHSliderBar& slider, const std::u16string& appDirectory, HWND owner, UINT id,
                            const layout::Rect& rect, int minimum, int maximum, int clickLeft,
                            int clickRight) const {
  namespace F = layout::skin_files;
  const layout::Scale scale = ScaleOf(owner);
  // The thumb picture is the one made for the owner's scale percent.
  const std::wstring thumb = ToWide(F::SkinPath(appDirectory, F::kIconFolder, F::kSliderThumb, scale.percent));
  const layout::Rect area = scale(rect);
  if (!slider.Create(thumb, owner, id, ToRect(area))) return;
  // The click bounds are pixels and scale like the rectangle; minimum and maximum are values and
  // stay as given.
  slider.clickLeft = scale(clickLeft);
  slider.clickRight = scale(clickRight);
  slider.minimum = minimum;
  slider.maximum = maximum;
  slider.thumb.minimum = slider.thumb.lowerLimit = minimum;
  slider.thumb.maximum = slider.thumb.upperLimit = maximum;
  // Cut from the normal picture at the scaled area, so the slider's backdrop matches the page
  // beneath it.
  slider.SetBackground(CopyBitmapArea(Normal(), area.left, area.top, area.Width(), area.Height()));
}

void DrawPageTexts(HDC dc, HFONT font, const LanguageTable& language, std::span<const layout::TextBox> texts,
                   layout::Scale scale) {
  const TextPainter painter(dc, font, ToColorRef(palette::kPageText), scale);
  for (const layout::TextBox& text : texts)
    painter.Draw(Text(language, text.key), text.rect, AlignFormat(text.align) | kLabelFormat);
}

}  // namespace tarn::win
