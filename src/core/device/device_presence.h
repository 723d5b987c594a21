#pragma once
// Whether the mouse is plugged in.

#include <string_view>

#include "core/platform/presence_port.h"
#include "core/util/bytes.h"

namespace tarn {

// The part of a hardware id or device-interface name that names the mouse.
inline constexpr std::u16string_view kMouseHardwareId = u"VID_5D1B&PID_7203";

// True when `fragment` occurs in `text`, ignoring the case of ASCII letters (hardware ids are ASCII).
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view fragment);

// True when the first hardware id of a present USB device contains the fragment.
bool IsMousePresent(PresencePort& presence, std::u16string_view fragment = kMouseHardwareId);

// The first string of a REG_MULTI_SZ property of `size` bytes: the units up to the first NUL, never
// past the bytes given (an unterminated list gives all its units).
std::u16string FirstStringOfList(ByteView bytes);

}  // namespace tarn
