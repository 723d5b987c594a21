#include "win/platform/win_pointer_settings.h"

namespace tarn {

void Win32PointerSettings::ApplyPointerSettings(bool enhancedPrecision, std::uint32_t speed) {
  // Thresholds 6 and 10 with acceleration 1 is what Windows itself sets for enhanced precision.
  // A value the system already has is not set again: setting it broadcasts a settings change to every
  // top-level window of the desktop, on every Apply.
  int mouse[3] = {0, 0, 0};
  if (enhancedPrecision) mouse[0] = 6, mouse[1] = 10, mouse[2] = 1;
  int current[3] = {-1, -1, -1};
  if (!SystemParametersInfoW(SPI_GETMOUSE, 0, current, 0) || current[0] != mouse[0] || current[1] != mouse[1] ||
      current[2] != mouse[2])
    SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  if (window_) SendMessageW(window_, WM_WININICHANGE, SPI_SETMOUSE, reinterpret_cast<LPARAM>(mouse));
  int currentSpeed = 0;
  if (!SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &currentSpeed, 0) || std::uint32_t(currentSpeed) != speed)
    SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(std::uintptr_t(speed)),
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  if (window_) SendMessageW(window_, WM_WININICHANGE, SPI_SETMOUSESPEED, 0);
}

}  // namespace tarn
