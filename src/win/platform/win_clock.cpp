#include "win/platform/win_clock.h"

#include <windows.h>

namespace tarn {

void Win32Clock::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }
std::uint32_t Win32Clock::TickCount() { return GetTickCount(); }

}  // namespace tarn
