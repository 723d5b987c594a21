#pragma once
#include <windows.h>

#include "core/platform/pointer_settings_port.h"

namespace tarn {

// Enhanced pointer precision and pointer speed through SystemParametersInfo; the window is told of each
// change with WM_WININICHANGE.
class Win32PointerSettings final : public PointerSettingsPort {
 public:
  void SetNotifyWindow(HWND window) { window_ = window; }
  void ApplyPointerSettings(bool enhancedPrecision, std::uint32_t speed) override;

 private:
  HWND window_ = nullptr;
};

}  // namespace tarn
