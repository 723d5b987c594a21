/*
 * Builds a control's function menu as a flat item list in which each item names its parent's
 * index, or kMenuTopLevel. The order is: the variant's scroll item, combination, the macro group
 * when a macro exists, the six group heads, the macros, and then every group's children.
 * EncodeMenuItems packs the list into the library's 88-byte records, and MenuSkinPaths picks the
 * eight skin pictures for a display scale.
 */
#include "core/buttons/function_menu.h"

#include <algorithm>

#include "core/i18n/language_table.h"
#include "core/layout/skin_files.h"
#include "core/macros/macro_store.h"

namespace tarn {

namespace {

struct Entry {
  std::uint32_t id;
  std::string_view key;
};

struct Group {
  Entry head;
  std::vector<Entry> children;
};

const std::vector<Group>& Groups() {
  // Heads appear on the menu in this group order; child ids need not ascend (67 follows 72)
  // because the id, not the position, names the function.
  static const std::vector<Group> kGroups = {
      {{menu::kSoftwareActions, "str_advance"},
       {{128, "str_advanced_sound"}, {129, "str_advanced_exe"}, {130, "str_advanced_file"}, {131, "str_advanced_dir"}}},
      {{menu::kBasicFunctions, "str_base_fun"},
       {{64, "str_cut"}, {65, "str_copy"}, {66, "str_past"}, {68, "str_all"}, {69, "str_find"}, {70, "str_new"},
        {71, "str_print"}, {72, "str_save"}, {67, "str_undo"}, {81, "str_close"}, {85, "str_show"}, {82, "str_lock"},
        {84, "str_run"}}},
      {{menu::kMouseFunctions, "str_mousefun"},
       {{1, "str_click"}, {4, "str_middle"}, {2, "str_menu"}, {8, "str_pre"}, {16, "str_back"}}},
      {{menu::kScreenshots, "str_screenshot"},
       {{116, "str_screenshot_screen"}, {117, "str_screenshot_win"}, {118, "str_screenshot_area"}}},
      {{menu::kMedia, "str_media"},
       {{32, "str_PL"}, {33, "str_stop"}, {34, "str_pre_media"}, {35, "str_next_media"}, {37, "str_vol_up"},
        {38, "str_vol_dw"}, {39, "str_mute"}}},
      {{menu::kWindowsKeys, "str_win8"},
       {{122, "str_win8_start"}, {123, "str_win8_classic"}, {124, "str_win8_switch"}, {125, "str_win8_find"},
        {126, "str_win8_winp"}, {127, "str_win8_winm"}}},
  };
  return kGroups;
}

}  // namespace

FunctionMenu BuildFunctionMenu(MenuVariant variant, const LanguageTable& language, MacroStore& macros) {
  FunctionMenu menu;
  auto& items = menu.items;
  auto add = [&](std::uint32_t parent, std::uint32_t id, std::u16string text) {
    // Past kMaxMenuItems, adds are dropped and return the index of the last kept item.
    if (items.size() < kMaxMenuItems) items.push_back({parent, id, std::move(text)});
    return std::uint32_t(items.size() - 1);
  };

  if (variant == MenuVariant::B) add(kMenuTopLevel, 11, language.Text("str_scrollup"));
  if (variant == MenuVariant::C) add(kMenuTopLevel, 22, language.Text("str_scrolldw"));
  add(kMenuTopLevel, menu::kCombination, language.Text("str_combokey"));

  // A value at index 0 is taken to mean at least one macro exists; without it, no macro item or
  // macro entries are added.
  const bool haveMacros = macros.SubKeyAt(0).has_value();
  std::uint32_t macroItem = 0;
  if (haveMacros) macroItem = add(kMenuTopLevel, menu::kMacros, language.Text("str_mac_def"));

  std::vector<std::uint32_t> groupIndex;
  for (const auto& group : Groups()) groupIndex.push_back(add(kMenuTopLevel, group.head.id, language.Text(group.head.key)));

  if (haveMacros) {
    // The store's k-th entry becomes command k + 1; a More item appears only when a 21st entry
    // exists, so at most 20 macros are listed.
    for (std::uint32_t k = 0;; ++k) {
      const auto name = macros.SubKeyAt(k);
      if (!name) break;
      if (k == kMenuMacroCount) {
        add(macroItem, menu::kMore, language.Text("str_more"));
        break;
      }
      const auto record = macros.ReadListedRecord(*name);
      // An unreadable record is skipped but still uses number k + 1, leaving its macroIdByMenuId
      // entry at 0.
      if (!record) continue;
      add(macroItem, k + 1, record->name);
      menu.macroIdByMenuId[k + 1] = record->macroId;
    }
  }

  // Children are added after all the heads, so each group's parent index is already known.
  for (std::size_t g = 0; g < Groups().size(); ++g)
    for (const auto& child : Groups()[g].children) add(groupIndex[g], child.id, language.Text(child.key));
  return menu;
}

Bytes EncodeMenuItems(const std::vector<MenuItem>& items) {
  Bytes out(items.size() * kMenuItemSize, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t base = i * kMenuItemSize;
    WriteU32(out, base, items[i].parent);
    // Every id this file adds is at most 132, so the mask changes none of them.
    WriteU32(out, base + 4, items[i].id & 0xFF);  // the library keeps ids as 8-bit values
    // 8 bytes of parent and id plus 40 UTF-16 units of 2 bytes each make the 88-byte record.
    WriteTextField(out, base + 8, items[i].text, kMenuItemTextUnits);
  }
  return out;
}

std::array<std::u16string, 8> MenuSkinPaths(std::u16string_view appDirectory, int percent) {
  namespace F = layout::skin_files;
  // The library's eight slots by the menu picture each shows: plain items' normal, hover, pressed and
  // disabled looks, then the same for items that open a sub-menu (disabled shows the normal picture).
  static constexpr int kPictureOfSlot[8] = {0, 1, 2, 0, 3, 4, 5, 3};
  std::array<std::u16string, 8> paths;
  for (std::size_t i = 0; i < paths.size(); ++i)
    paths[i] = F::SkinPath(appDirectory, F::kMenuFolder,
                           (percent == 100 ? F::kMenuPictures : F::kScaledMenuPictures)[kPictureOfSlot[i]], percent);
  return paths;
}

}  // namespace tarn
