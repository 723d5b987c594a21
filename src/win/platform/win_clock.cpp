#include "win/platform/win_clock.h"

#include <windows.h>

namespace tarn {

void Win32Clock::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }
std::uint32_t Win32Clock::TickCount() { return GetTickCount(); }

std::uint64_t Win32Clock::Microseconds() {
  LARGE_INTEGER frequency{}, now{};
  // Both never fail on Windows XP and later; a zero frequency would only make every minimum wait end at once.
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&now))
    return std::uint64_t(GetTickCount64()) * 1000;
  const auto ticks = std::uint64_t(now.QuadPart), perSecond = std::uint64_t(frequency.QuadPart);
  return ticks / perSecond * 1000000 + ticks % perSecond * 1000000 / perSecond;
}

}  // namespace tarn
