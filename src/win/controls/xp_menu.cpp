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
  measure->itemWidth = kItemWidth;
  measure->itemHeight = kItemHeight;
  // A text longer than the item widens it (the menu takes its widest item) rather than being cut.
  const auto* look = reinterpret_cast<const MenuItemLook*>(measure->itemData);
  HDC dc = look ? GetDC(nullptr) : nullptr;
  if (!dc) return;
  {
    SelectScope font(dc, FontOf(*look));
    SIZE size{};
    if (GetTextExtentPoint32W(dc, look->text.c_str(), static_cast<int>(look->text.size()), &size))
      measure->itemWidth = std::max<UINT>(kItemWidth, static_cast<UINT>(kTextLeft + size.cx + kTextRightMargin));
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
  auto drawIcon = [dc, look](int id, int x, int y) {
    if (look->checked) {
      // A check drawn in the item's own text colour on its own fill (the system's comes on a white square).
      Pen pen(CreatePen(PS_SOLID, 2, GetTextColor(dc)));
      SelectScope select(dc, pen.Get());
      const POINT check[3] = {{x + 3, y + 8}, {x + 6, y + 11}, {x + 12, y + 4}};
      Polyline(dc, check, 3);
      return;
    }
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
    if (!icon) return;
    DrawIconEx(dc, x, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
  };
  if (selected) {
    {
      SelectScope pen(dc, GetStockObject(BLACK_PEN)), brush(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill(inner, kSelectedFill);
    SetTextColor(dc, kSelectedText);
    drawIcon(look->selectedIcon, r.left + 2, r.top + 2);
  } else {
    fill(RECT{r.left, r.top, r.left + 25, r.bottom}, kFill);
    fill(RECT{r.left + 25, r.top, r.right, r.bottom}, kFill);
    SetTextColor(dc, ToColorRef(palette::kBlack));
    drawIcon(look->icon, r.left + 3, r.top + 3);
  }
  SelectScope font(dc, FontOf(*look));
  RECT text{r.left + kTextLeft, r.top, r.right, r.bottom};
  DrawTextW(dc, look->text.c_str(), static_cast<int>(look->text.size()), &text,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace tarn::win
