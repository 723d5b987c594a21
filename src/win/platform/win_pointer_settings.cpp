#include "win/platform/win_pointer_settings.h"

namespace tarn {

void Win32PointerSettings::ApplyPointerSettings(bool enhancedPrecision, std::uint32_t speed) {
  // Thresholds 6 and 10 with acceleration 1 is what Windows itself sets for enhanced precision.
  int mouse[3] = {0, 0, 0};
  if (enhancedPrecision) mouse[0] = 6, mouse[1] = 10, mouse[2] = 1;
  SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  if (window_) SendMessageW(window_, WM_WININICHANGE, SPI_SETMOUSE, reinterpret_cast<LPARAM>(mouse));
  SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(std::uintptr_t(speed)),
                        SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  if (window_) SendMessageW(window_, WM_WININICHANGE, SPI_SETMOUSESPEED, 0);
}

}  // namespace tarn
