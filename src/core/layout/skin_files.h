#pragma once
// Names and sizes of the pictures in the skin folder beside the program.

#include <string>
#include <string_view>

#include "core/layout/rect.h"

namespace tarn::layout::skin_files {

// The folder beside the program that holds the skin, one sub-folder per kind of picture.
inline constexpr const char* kRoot = "skins";
inline constexpr const char* kIconFolder = "Icon";
inline constexpr const char* kMenuFolder = "Menu";
inline constexpr const char* kMacroEditorFolder = "Macro_editor";
inline constexpr const char* kProgressFolder = "Progress_Bar";

inline constexpr const char* kSliderThumb = "Slider.png";
// The thumb's corner pixel is transparent: it is the key colour of the thumb's window shape.
inline constexpr Size kSliderThumbSize{11, 15};

inline constexpr const char* kProgressNormal = "Progress_Normal.png";
inline constexpr const char* kProgressOver = "Progress_Over.png";

// Event icons by row kind: key release (2), key press (3), delay (4); normal and selected.
inline constexpr const char* kEventIcons[3][2] = {
    {"up_normal.png", "up_select.png"}, {"down_normal.png", "down_select.png"}, {"delay_normal.png", "delay_select.png"}};
inline constexpr Size kEventIconSize{16, 16};

// Menu item pictures: plain items, then items that open a sub-menu.
inline constexpr const char* kMenuPictures[6] = {"MenuNor.BMP",        "MenuOver.BMP",        "MenuDown.BMP",
                                                 "MenuNorHaveSub.BMP", "MenuOverHaveSub.BMP", "MenuDownHaveSub.BMP"};
inline constexpr Size kMenuPictureSize{160, 24};
// At the other display scales: PNG files in the scale's sub-folder, each as wide as its two ends and a middle
// of the same width (the menu keeps the ends, as wide as the picture is high, and stretches the middle, which
// is the same in every column), so the pictures of seven scales stay a few kilobytes.
inline constexpr const char* kScaledMenuPictures[6] = {"MenuNor.png",        "MenuOver.png",        "MenuDown.png",
                                                       "MenuNorHaveSub.png", "MenuOverHaveSub.png", "MenuDownHaveSub.png"};
inline constexpr int kScaledMenuPictureWidth = 3 * kMenuPictureSize.height;

// programFolder (which ends in a backslash) + "skins\<folder>\<file>", or at another display scale than 100 %
// "skins\<folder>\<percent>\<file>"; with no file, the folder with its trailing backslash. For the core's and
// the Windows side's strings alike (std::u16string, std::wstring).
template <class Text>
auto SkinPath(const Text& programFolder, std::string_view folder, std::string_view file = {}, int percent = 100) {
  std::basic_string<typename Text::value_type> path(programFolder);
  const std::string scale = percent == 100 ? std::string() : std::to_string(percent);
  for (std::string_view part : {std::string_view(kRoot), folder, std::string_view(scale)}) {
    if (part.empty()) continue;
    path.append(part.begin(), part.end());
    path += '\\';
  }
  path.append(file.begin(), file.end());
  return path;
}

}  // namespace tarn::layout::skin_files
