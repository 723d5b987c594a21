#pragma once

#include <cstdint>

namespace tarn {

// The Windows pointer options: enhanced precision and pointer speed (1 to 20).
class PointerSettingsPort {
 public:
  virtual ~PointerSettingsPort() = default;
  virtual void ApplyPointerSettings(bool enhancedPrecision, std::uint32_t speed) = 0;
};

}  // namespace tarn
