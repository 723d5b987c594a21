#pragma once
// The program's texts as Windows takes them, and painted over a window's picture into a layout rectangle.

#include <windows.h>

#include <string>
#include <string_view>

#include "core/i18n/language_table.h"
#include "core/layout/rect.h"
#include "core/layout/scale.h"
#include "core/layout/texts.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"

namespace tarn::win {

inline std::wstring Text(const LanguageTable& language, const char* key) { return ToWide(language.Text(key)); }

// How a label sits in its rectangle: one line, vertically centred, cut with an ellipsis.
inline constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr UINT AlignFormat(layout::TextAlign align) {
  return align == layout::TextAlign::kLeft ? DT_LEFT : align == layout::TextAlign::kRight ? DT_RIGHT : DT_CENTER;
}

// Paints texts in one font and colour over what is drawn already; the font is selected for as long as the
// painter lives.
class TextPainter {
 public:
  // Areas are the layout's, drawn at `scale` (the window's).
  TextPainter(HDC dc, HFONT font, COLORREF colour, layout::Scale scale = {})
      : dc_(dc), fontHandle_(font), font_(dc, font), scale_(scale) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
  }
  // `format` takes DrawText's flags; a label is kLabelFormat with its alignment. A one-line text too wide for
  // its area is drawn smaller, by the one rule of FittingFont.
  void Draw(std::wstring_view text, const layout::Rect& area, UINT format = kLabelFormat) const {
    RECT rect = ToRect(scale_(area));
    Font smaller;
    const bool oneLine = (format & DT_SINGLELINE) != 0 || (format & DT_WORDBREAK) == 0;
    HFONT font = oneLine ? FittingFont(dc_, fontHandle_, text, rect.right - rect.left, smaller) : fontHandle_;
    const SelectScope select(dc_, font != fontHandle_ ? font : nullptr);
    DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &rect, format);
  }

 private:
  HDC dc_;
  HFONT fontHandle_;
  SelectScope font_;
  layout::Scale scale_;
};

}  // namespace tarn::win
