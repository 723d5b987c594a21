#pragma once
// Geometry of the main window (822 x 544), its profile bar and its tray menu.

#include "core/layout/pages.h"
#include "core/layout/rect.h"

namespace tarn::layout::main_window {

inline constexpr Size kSize{822, 544};

inline constexpr Rect kMinimise{759, 2, 790, 30};
inline constexpr Rect kClose{791, 2, 821, 30};
inline constexpr Rect kAutoSwitchBox{372, 479, 390, 499};
inline constexpr Rect kProgramButton{394, 500, 544, 519};
inline constexpr Rect kApply{722, 507, 799, 542};
inline constexpr Rect kReset{644, 507, 722, 542};
// Page tabs in page order: buttons, performance, lighting, macros.
inline constexpr Rect kPageTabs[4] = {{46, 56, 78, 86}, {93, 56, 130, 86}, {145, 56, 178, 86}, {193, 56, 226, 86}};
inline constexpr Rect kNameEdit{107, 502, 246, 515};

inline constexpr Rect kVersionLabel{10, 516, 220, 542};
inline constexpr Rect kAutoSwitchLabel{393, 482, 552, 497};
inline constexpr Rect kProfileNameLabel{30, 482, 153, 497};
// The title strip's height and the maker's and product's names painted in it.
inline constexpr int kTitleHeight = 34;
inline constexpr Rect kMakerName{14, 4, 80, 30};
inline constexpr Rect kProductName{77, 4, 140, 30};
inline constexpr Rect kTagline{132, 4, 400, 30};
// The strip of page tabs and the profile bar, inside the window's one-pixel frame.
inline constexpr Rect kTabStrip{1, 48, 821, 92};
inline constexpr Rect kProfileBar{1, 428, 821, 543};

// Outlines of the five profile tabs, in client coordinates.
struct Outline {
  Point points[7];
  int count;
};
inline constexpr Outline kProfileTabs[5] = {
    {{{88, 438}, {95, 438}, {192, 438}, {214, 460}, {206, 467}, {107, 467}, {88, 447}}, 7},
    {{{193, 438}, {304, 438}, {326, 460}, {318, 467}, {221, 467}}, 5},
    {{{304, 438}, {416, 438}, {437, 459}, {430, 468}, {333, 468}}, 5},
    {{{416, 438}, {528, 438}, {549, 459}, {544, 467}, {444, 467}}, 5},
    {{{527, 438}, {642, 438}, {663, 460}, {653, 467}, {557, 467}, {527, 437}}, 6},
};

// Where the pages sit inside the window.
inline constexpr Rect kPageArea{0, 96, 820, 459};
inline constexpr Rect kMacroPageArea{0, 93, 820, 543};
// The part of the window's background that every page's picture covers (the macro page's covers more).
inline constexpr Rect kUnderEveryPage{0, kPageArea.top, kPageArea.right, kPageArea.top + button_page::kSize.height};

}  // namespace tarn::layout::main_window

// The tray icon's menu: the size of each item (a long text widens it).
namespace tarn::layout::tray_menu {
inline constexpr Size kItemSize{75, 22};
}  // namespace tarn::layout::tray_menu
