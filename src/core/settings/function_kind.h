#pragma once
// The functions a button can hold, with the language key of each one's display text.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

enum FunctionKind : std::uint32_t {
  kKindLeftClick = 1,
  kKindRightClick = 2,
  kKindMiddleClick = 4,
  kKindCombination = 5,
  kKindMacro = 6,
  kKindForward = 8,
  kKindScrollUp = 11,
  kKindOneKeyStart = 12,
  kKindBack = 16,
  kKindSoftwareAction = 19,
  kKindScrollDown = 22,
  kKindPlayPause = 32,
  kKindStop = 33,
  kKindPreviousTrack = 34,
  kKindNextTrack = 35,
  kKindVolumeUp = 37,
  kKindVolumeDown = 38,
  kKindMute = 39,
  kKindCut = 64,
  kKindCopy = 65,
  kKindPaste = 66,
  kKindUndo = 67,
  kKindSelectAll = 68,
  kKindFind = 69,
  kKindNew = 70,
  kKindPrint = 71,
  kKindSave = 72,
  kKindCloseWindow = 81,
  kKindLock = 82,
  kKindRunDialog = 84,
  kKindShowDesktop = 85,
  kKindZoomIn = 86,
  kKindZoomOut = 87,
  kKindScreenshotScreen = 116,
  kKindScreenshotWindow = 117,
  kKindScreenshotArea = 118,
  kKindDisabled = 121,
  kKindWindowsKey = 122,
  kKindWindowsM = 123,
  kKindAltTab = 124,
  kKindWindowsQ = 125,
  kKindWindowsPlus = 126,
  kKindWindowsMinus = 127,
  kKindDoubleClick = 133,
  kKindSensitivityDown = 134,
  kKindSensitivityCycle = 135,
  kKindSensitivityUp = 137,
};

struct FunctionKindInfo {
  std::uint32_t kind;
  // Key of the display text; empty for kinds whose label comes from their parameters (5, 6, 19).
  std::string_view languageKey;
  // False for the kinds the mouse gets no code for: such a button is written without function.
  bool hasDeviceCode;
};

inline constexpr FunctionKindInfo kFunctionKinds[] = {
    {kKindLeftClick, "str_click", true},
    {kKindRightClick, "str_menu", true},
    {kKindMiddleClick, "str_middle", true},
    {kKindCombination, "", true},
    {kKindMacro, "", true},
    {kKindForward, "str_pre", true},
    {kKindScrollUp, "str_scrollup", true},
    {kKindOneKeyStart, "str_onekeystart", false},
    {kKindBack, "str_back", true},
    {kKindSoftwareAction, "", true},
    {kKindScrollDown, "str_scrolldw", true},
    {kKindPlayPause, "str_PL", true},
    {kKindStop, "str_stop", true},
    {kKindPreviousTrack, "str_pre_media", true},
    {kKindNextTrack, "str_next_media", true},
    {kKindVolumeUp, "str_vol_up", true},
    {kKindVolumeDown, "str_vol_dw", true},
    {kKindMute, "str_mute", true},
    {kKindCut, "str_cut", true},
    {kKindCopy, "str_copy", true},
    {kKindPaste, "str_past", true},
    {kKindUndo, "str_undo", true},
    {kKindSelectAll, "str_all", true},
    {kKindFind, "str_find", true},
    {kKindNew, "str_new", true},
    {kKindPrint, "str_print", true},
    {kKindSave, "str_save", true},
    {kKindCloseWindow, "str_close", true},
    {kKindLock, "str_lock", true},
    {kKindRunDialog, "str_run", true},
    {kKindShowDesktop, "str_show", true},
    {kKindZoomIn, "str_zoomin", false},
    {kKindZoomOut, "str_zoomout", false},
    {kKindScreenshotScreen, "str_screenshot_screen", true},
    {kKindScreenshotWindow, "str_screenshot_win", true},
    {kKindScreenshotArea, "str_screenshot_area", true},
    {kKindDisabled, "str_disable", false},
    {kKindWindowsKey, "str_win8_start", true},
    {kKindWindowsM, "str_win8_classic", true},
    {kKindAltTab, "str_win8_switch", true},
    {kKindWindowsQ, "str_win8_find", true},
    {kKindWindowsPlus, "str_win8_winp", true},
    {kKindWindowsMinus, "str_win8_winm", true},
    {kKindDoubleClick, "str_dbclick", false},
    {kKindSensitivityDown, "str_dpi_down", true},
    {kKindSensitivityCycle, "str_dpi_cycle", true},
    {kKindSensitivityUp, "str_dpi_up", true},
};

// The row of a kind, or nullptr for a value that is no kind.
constexpr const FunctionKindInfo* FindFunctionKind(std::uint32_t kind) {
  for (const auto& info : kFunctionKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

class LanguageTable;

// Display text of a function kind; empty for kinds without a language key (5, 6, 19, unknown values).
std::u16string FunctionKindText(std::uint32_t kind, const LanguageTable& language);

}  // namespace tarn
