#pragma once
// Which language text each window draws in which box: the windows paint from these tables, and the fit check
// measures every text of every language in them at every scale.

#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"

namespace tarn::layout {

enum class TextAlign { kLeft, kCentre, kRight };

struct TextBox {
  const char* key;
  Rect rect;
  TextAlign align;
};

// A caption inside a skinned button keeps this much room on its left and right.
inline constexpr int kCaptionInsetLeft = 8, kCaptionInsetRight = 5;

namespace main_window {
// The version label's text is str_soft_version with the program's version in it.
inline constexpr TextBox kTexts[] = {{"str_soft_version", kVersionLabel, TextAlign::kLeft},
                                     {"str_autopath", kAutoSwitchLabel, TextAlign::kLeft},
                                     {"str_proname", kProfileNameLabel, TextAlign::kRight}};
inline constexpr TextBox kCaptions[] = {{"str_apply", kApply, TextAlign::kCentre},
                                        {"str_reset", kReset, TextAlign::kCentre}};
}  // namespace main_window

namespace performance_page {
inline constexpr TextBox kTexts[] = {{"str_dpititle", kDpiTitle, TextAlign::kLeft},
                                     {"str_pointer_speed_title", kSpeedTitle, TextAlign::kLeft},
                                     {"str_pointer_improve", kPrecisionLabel, TextAlign::kLeft},
                                     {"str_rate", kRateTitle, TextAlign::kLeft}};
}  // namespace performance_page

namespace lighting_page {
inline constexpr TextBox kTexts[] = {{"str_led_preSet", kPresetTitle, TextAlign::kLeft},
                                     {"str_led_diySet", kCustomTitle, TextAlign::kLeft},
                                     {"str_led_title", kModeTitle, TextAlign::kLeft},
                                     {"str_led_brealways", kModeLabels[0], TextAlign::kLeft},
                                     {"str_led_norbre", kModeLabels[1], TextAlign::kLeft},
                                     {"str_led_ledcycle", kModeLabels[2], TextAlign::kLeft},
                                     {"str_led_apmbre", kModeLabels[3], TextAlign::kLeft},
                                     {"str_led_brightness_adjustment", kBrightnessLabel, TextAlign::kRight},
                                     {"str_led_speed_adjustment", kSpeedLabel, TextAlign::kRight}};
}  // namespace lighting_page

namespace macro_page {
// The last two stand under the panels while they cover the editor; seen once an insert or a modify opens it.
inline constexpr TextBox kTexts[] = {{"str_macro_list", kMacroListTitle, TextAlign::kLeft},
                                     {"str_macro_event", kEventListTitle, TextAlign::kLeft},
                                     {"str_macro_delay", kNoDelayLabel, TextAlign::kLeft},
                                     {"str_macro_loop", kLoopLabel, TextAlign::kCentre},
                                     {"str_macro_msg6", kKeyChoiceLabel, TextAlign::kLeft},
                                     {"str_macro_msg7", kDelayChoiceLabel, TextAlign::kLeft}};
// The record button says start or end.
inline constexpr TextBox kCaptions[] = {{"str_macro_start", kRecord, TextAlign::kCentre},
                                        {"str_macro_end", kRecord, TextAlign::kCentre},
                                        {"str_ok", kOk, TextAlign::kCentre}};
}  // namespace macro_page

namespace info_box {
inline constexpr TextBox kTexts[] = {{"str_tips", kTitle, TextAlign::kLeft}};
inline constexpr TextBox kCaptions[] = {{"str_ok", kOkAlone, TextAlign::kCentre},
                                        {"str_ok", kOkWithCancel, TextAlign::kCentre},
                                        {"str_cancel", kCancel, TextAlign::kCentre}};
}  // namespace info_box

namespace combo_dialog {
inline constexpr TextBox kTexts[] = {{"str_combo_title", kTitle, TextAlign::kLeft},
                                     {"str_combo_tips", kTips, TextAlign::kLeft}};
inline constexpr TextBox kCaptions[] = {{"str_ok", kOk, TextAlign::kCentre}};
}  // namespace combo_dialog

namespace macro_picker {
inline constexpr TextBox kTexts[] = {{"str_macro_list", kTitle, TextAlign::kLeft}};
inline constexpr TextBox kCaptions[] = {{"str_ok", kOk, TextAlign::kCentre}};
}  // namespace macro_picker

}  // namespace tarn::layout
