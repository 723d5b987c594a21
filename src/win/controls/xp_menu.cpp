/*
 * Builds owner-drawn menu items whose item data points at a MenuItemLook, and answers the system's
 * measure and draw requests from that look at the menu's scale. Those pointers must stay valid
 * while the menu exists, so the menu keeps every look in looks_ for its whole life.
 */
#include "win/controls/xp_menu.h"

#include <algorithm>

namespace tarn::win {

MenuItemLook* CXPMenu::NewLook(int icon, int selectedIcon, const std::wstring& text, bool checked, HFONT font) {
  auto look = std::make_unique<MenuItemLook>();
  look->icon = icon;
  look->selectedIcon = selectedIcon;
  look->text = text;
  look->checked = checked;
  look->font = font;
  looks_.push_back(std::move(look));
  // unique_ptr keeps each look at a fixed address even when looks_ reallocates, so the pointer
  // passed as item data stays valid.
  return looks_.back().get();
}

bool CXPMenu::AppendItem(UINT commandId, int icon, int selectedIcon, const std::wstring& text, bool checked,
                         HFONT font) {
  return AppendOwnerDrawn(commandId, NewLook(icon, selectedIcon, text, checked, font), checked ? MF_CHECKED : 0);
}

bool CXPMenu::AppendSubMenu(CXPMenu& sub, int icon, int selectedIcon, const std::wstring& text) {
  return AppendOwnerDrawnSubMenu(sub, NewLook(icon, selectedIcon, text, false, nullptr));
}

void CXPMenu::MeasureItem(MEASUREITEMSTRUCT* measure) {
  const UINT itemWidth = static_cast<UINT>(scale(kItemWidth));
  measure->itemWidth = itemWidth;
  measure->itemHeight = static_cast<UINT>(scale(kItemHeight));
  // A text longer than the item widens it (the menu takes its widest item) rather than being cut.
  const auto* look = reinterpret_cast<const MenuItemLook*>(measure->itemData);
  // The screen DC is enough for measuring text. An item without a look keeps the base size.
  HDC dc = look ? GetDC(nullptr) : nullptr;
  if (!dc) return;
  {
    SelectScope font(dc, FontOf(*look));
    SIZE size{};
    if (GetTextExtentPoint32W(dc, look->text.c_str(), static_cast<int>(look->text.size()), &size))
      measure->itemWidth = std::max<UINT>(itemWidth, static_cast<UINT>(scale(kTextLeft) + size.cx + scale(kTextRightMargin)));
  }
  ReleaseDC(nullptr, dc);
}

void CXPMenu::DrawItem(const DRAWITEMSTRUCT* draw) {
  const auto* look = reinterpret_cast<const MenuItemLook*>(draw->itemData);
  if (!look) return;
  HDC dc = draw->hDC;
  RECT r = draw->rcItem;
  SetBkMode(dc, TRANSPARENT);
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  auto fill = [dc](const RECT& area, COLORREF colour) {
    Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.Get());
  };
  // Copied so the icon lambda can capture the scale by value.
  const layout::Scale s = scale;
  auto drawIcon = [dc, look, s](int id, int x, int y) {
    if (look->checked) {
      // A check drawn in the item's own text colour on its own fill (the system's comes on a white square).
      Pen pen(CreatePen(PS_SOLID, s(2), GetTextColor(dc)));
      SelectScope select(dc, pen.Get());
      const POINT check[3] = {{x + s(3), y + s(8)}, {x + s(6), y + s(11)}, {x + s(12), y + s(4)}};
      Polyline(dc, check, 3);
      return;
    }
    // The icon's own frame for the scale (16, 20, 24, 32 ... pixels), never a stretched one.
    const int size = s(16);
    // The icon is loaded on every draw at the scaled size and destroyed right after. A missing
    // resource draws nothing.
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (!icon) return;
    DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
  };
  if (selected) {
    {
      SelectScope pen(dc, GetStockObject(BLACK_PEN)), brush(dc, GetStockObject(NULL_BRUSH));
      // A one-pixel black frame is drawn with a null brush, leaving the inside for the fill that
      // follows.
      Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill(inner, kSelectedFill);
    SetTextColor(dc, kSelectedText);
    drawIcon(look->selectedIcon, r.left + s(2), r.top + s(2));
  } else {
    // The icon column, 25 scaled pixels wide, and the text area are filled separately, both with
    // kFill.
    fill(RECT{r.left, r.top, r.left + s(25), r.bottom}, kFill);
    fill(RECT{r.left + s(25), r.top, r.right, r.bottom}, kFill);
    SetTextColor(dc, ToColorRef(palette::kBlack));
    drawIcon(look->icon, r.left + s(3), r.top + s(3));
  }
  SelectScope font(dc, FontOf(*look));
  RECT text{r.left + s(kTextLeft), r.top, r.right, r.bottom};
  // The text is centred in the area right of kTextLeft and gets an ellipsis if the item is still
  // too narrow.
  DrawTextW(dc, look->text.c_str(), static_cast<int>(look->text.size()), &text,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace tarn::win
