#pragma once
#include <windows.h>

#include "core/platform/notification_port.h"

namespace tarn {

// The system message box, owned by the given window (the main window once it exists).
class Win32Notifications final : public NotificationPort {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  MessageAnswer ShowMessage(std::u16string_view text, std::u16string_view caption,
                            MessageButtons buttons) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace tarn
