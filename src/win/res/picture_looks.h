#pragma once
// The hover and pressed looks of each window differ from its normal look only at its controls. Their
// resources keep only those pixels (the rest transparent, which costs almost nothing compressed); the program
// lays them over the normal look when it decodes them. No Windows header: skingen writes them by this table.

#include "win/res/resource.h"

namespace tarn::resources {

struct LookBase {
  int look, base;
};
inline constexpr LookBase kLookBases[] = {
    {IDB_MAIN_HOVER, IDB_MAIN_NORMAL},           {IDB_MAIN_PRESSED, IDB_MAIN_NORMAL},
    {IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_NORMAL}, {IDB_BUTTON_PAGE_PRESSED, IDB_BUTTON_PAGE_NORMAL},
    {IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_NORMAL}, {IDB_PERFORMANCE_PRESSED, IDB_PERFORMANCE_NORMAL},
    {IDB_LIGHTING_HOVER, IDB_LIGHTING_NORMAL},   {IDB_LIGHTING_PRESSED, IDB_LIGHTING_NORMAL},
    {IDB_INFO_ONE_HOVER, IDB_INFO_ONE_NORMAL},   {IDB_INFO_ONE_PRESSED, IDB_INFO_ONE_NORMAL},
    {IDB_INFO_TWO_HOVER, IDB_INFO_TWO_NORMAL},   {IDB_INFO_TWO_PRESSED, IDB_INFO_TWO_NORMAL},
    {IDB_MACRO_PAGE_HOVER, IDB_MACRO_PAGE_NORMAL}, {IDB_MACRO_PAGE_PRESSED, IDB_MACRO_PAGE_NORMAL},
    {IDB_COMBO_HOVER, IDB_COMBO_NORMAL},         {IDB_COMBO_PRESSED, IDB_COMBO_NORMAL},
    {IDB_PICKER_HOVER, IDB_PICKER_NORMAL},       {IDB_PICKER_PRESSED, IDB_PICKER_NORMAL},
};

// The picture a look is laid over, or 0 for a whole picture.
constexpr int LookBaseOf(int id) {
  for (const LookBase& entry : kLookBases)
    if (entry.look == id) return entry.base;
  return 0;
}

}  // namespace tarn::resources
