#pragma once
// The user drags a rectangle on a frozen picture of the whole screen.

#include <optional>

#include "components/screengrab/capture.h"

namespace screengrab {

// Window class of the full-screen picker, so that it can be found from outside (tests, automation).
inline constexpr wchar_t kRegionPickerClass[] = L"ScreenGrabRegionPicker";
// Id of the picker window's hot key for Escape, which cancels like the key itself.
inline constexpr int kEscapeHotKey = 1;

// Shows `frozen` over the rectangle `screen` and returns the dragged area in the picture's coordinates;
// nothing when the user cancels (Escape, right button) or the window cannot be made.
std::optional<RECT> PickRegion(const Picture& frozen, const RECT& screen);

}  // namespace screengrab
