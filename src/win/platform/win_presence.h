#pragma once
#include "core/platform/presence_port.h"

namespace tarn {

// Present USB devices through SetupAPI.
class Win32Presence final : public PresencePort {
 public:
  std::vector<std::u16string> FirstHardwareIds() override;
};

}  // namespace tarn
