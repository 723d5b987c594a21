#pragma once
// Geometry of the small skinned dialogs: message box, combination key, macro picker and progress.

#include "core/layout/rect.h"

namespace tarn::layout {

namespace info_box {
inline constexpr Size kSize{330, 160};
inline constexpr Rect kClose{300, 0, 329, 29};
inline constexpr Rect kOkAlone{240, 127, 306, 159};
inline constexpr Rect kOkWithCancel{178, 127, 244, 159};
inline constexpr Rect kCancel{245, 127, 311, 159};
inline constexpr Rect kTitle{10, 9, 100, 23};
inline constexpr Rect kMessage{90, 73, 305, 91};
// The centre and size of the information sign left of the message.
inline constexpr Point kSignCentre{50, 82};
inline constexpr int kSignSize = 30;
}  // namespace info_box

namespace combo_dialog {
inline constexpr Size kSize{349, 185};
inline constexpr Rect kOk{260, 152, 326, 184};
inline constexpr Rect kClose{318, 0, 348, 29};
// Ctrl, Alt, Shift, Win.
inline constexpr Rect kIndicators[4] = {{42, 54, 92, 68}, {42, 79, 92, 93}, {42, 104, 99, 118}, {42, 129, 92, 143}};
inline constexpr const char* kIndicatorNames[4] = {"Ctrl", "Alt", "Shift", "Win"};
inline constexpr Rect kTitle{11, 5, 140, 21};
inline constexpr Rect kTips{151, 57, 320, 71};
inline constexpr Rect kKeyArea{152, 87, 310, 110};
// The plus between the indicators and the key.
inline constexpr Rect kPlus{105, 54, 140, 143};
}  // namespace combo_dialog

namespace macro_picker {
inline constexpr Size kSize{242, 257};
inline constexpr Rect kOk{163, 224, 229, 256};
inline constexpr Rect kClose{211, 0, 241, 27};
inline constexpr Rect kList{5, 30, 234, 219};
inline constexpr int kListRowHeight = 16;
inline constexpr Rect kTitle{10, 6, 100, 26};
}  // namespace macro_picker

namespace progress {
// The size of "Progress_Normal.png", which sizes the window.
inline constexpr Size kSize{330, 76};
inline constexpr Rect kBar{35, 47, 295, 56};
inline constexpr Rect kText{35, 20, 345, 60};
}  // namespace progress

}  // namespace tarn::layout
