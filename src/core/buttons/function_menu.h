#pragma once
// The function menu of a control: the item array handed to the menu library.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/bytes.h"

namespace tarn {

class LanguageTable;
class MacroStore;

enum class MenuVariant { A, B, C };

inline constexpr std::uint32_t kMenuTopLevel = 0xFF;
inline constexpr std::size_t kMenuItemSize = 88;
inline constexpr std::size_t kMenuItemTextUnits = 40;
inline constexpr std::size_t kMaxMenuItems = 200;
inline constexpr std::size_t kMenuMacroCount = 20;

// Group and command ids of the menu.
namespace menu {
inline constexpr std::uint32_t kCombination = 5;
inline constexpr std::uint32_t kMacros = 6;
inline constexpr std::uint32_t kMore = 132;
inline constexpr std::uint32_t kMouseFunctions = 18;
inline constexpr std::uint32_t kSoftwareActions = 19;
inline constexpr std::uint32_t kBasicFunctions = 20;
inline constexpr std::uint32_t kMedia = 21;
inline constexpr std::uint32_t kScreenshots = 119;
inline constexpr std::uint32_t kWindowsKeys = 120;
inline constexpr std::uint32_t kPlaySound = 128;
inline constexpr std::uint32_t kRunProgram = 129;
inline constexpr std::uint32_t kOpenFile = 130;
inline constexpr std::uint32_t kOpenFolder = 131;
}  // namespace menu

struct MenuItem {
  std::uint32_t parent = kMenuTopLevel;
  std::uint32_t id = 0;
  std::u16string text;
  bool operator==(const MenuItem&) const = default;
};

struct FunctionMenu {
  std::vector<MenuItem> items;
  // Entry n (1 to 20): the macro id behind macro command n; 0 where no item has that command.
  std::array<std::uint32_t, kMenuMacroCount + 1> macroIdByMenuId{};
};

// Builds the menu of a variant from the language texts and the stored macros.
FunctionMenu BuildFunctionMenu(MenuVariant variant, const LanguageTable& language, MacroStore& macros);

// The array as the menu library takes it: 88 bytes per item, texts cut at 39 units.
Bytes EncodeMenuItems(const std::vector<MenuItem>& items);

// The eight skin picture paths handed to the library, from the program's folder (ending in a backslash), for
// the display scale in percent: the BMP files at 100 %, the scale's PNG files at the others.
std::array<std::u16string, 8> MenuSkinPaths(std::u16string_view appDirectory, int percent = 100);

}  // namespace tarn
