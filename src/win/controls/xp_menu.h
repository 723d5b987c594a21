#pragma once
// The owner-drawn popup menu of the tray: each item an icon and a text.

#include <memory>
#include <string>
#include <vector>

#include "core/layout/main_window.h"
#include "core/layout/scale.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/win_util.h"
#include "win/framework/wnd.h"

namespace tarn::win {

struct MenuItemLook : MenuItemBase {
  int icon = 0;          // icon resource drawn when the item is not selected
  int selectedIcon = 0;  // icon resource drawn when it is selected
  std::wstring text;
  bool checked = false;
  HFONT font = nullptr;  // borrowed; none: the menu's own
};

class CXPMenu : public CMenu, public UsesFonts {
 public:
  static constexpr int kItemWidth = layout::tray_menu::kItemSize.width;
  static constexpr int kItemHeight = layout::tray_menu::kItemSize.height;
  // The text starts right of the icon column; a long one keeps this much room on its right.
  static constexpr int kTextLeft = 33, kTextRightMargin = 12;
  static constexpr COLORREF kSelectedFill = ToColorRef(palette::kMenuSelectedFill);
  static constexpr COLORREF kSelectedText = ToColorRef(palette::kMenuSelectedText);
  static constexpr COLORREF kFill = ToColorRef(palette::kMenuFill);

  // Appends an owner-drawn item; the menu keeps its look. A checked item shows a check mark in place of
  // its icon. `font` (borrowed, living as long as the menu) draws a text in a script the menu's font lacks.
  bool AppendItem(UINT commandId, int icon, int selectedIcon, const std::wstring& text, bool checked = false,
                  HFONT font = nullptr);
  // Appends an item that opens `sub` (which must live as long as this menu).
  bool AppendSubMenu(CXPMenu& sub, int icon, int selectedIcon, const std::wstring& text);
  void MeasureItem(MEASUREITEMSTRUCT* measure) override;
  void DrawItem(const DRAWITEMSTRUCT* draw) override;

  // The display scale the menu is drawn at (its owner's); set before it shows.
  layout::Scale scale;

 private:
  MenuItemLook* NewLook(int icon, int selectedIcon, const std::wstring& text, bool checked, HFONT font);
  HFONT FontOf(const MenuItemLook& look) const {
    return look.font ? look.font : Fonts().Get(TextKind::Menu, scale.Dpi());
  }

  std::vector<std::unique_ptr<MenuItemLook>> looks_;
};

}  // namespace tarn::win
