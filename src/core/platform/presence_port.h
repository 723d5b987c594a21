#pragma once
// Which USB devices are plugged in.

#include <string>
#include <vector>

namespace tarn {

class PresencePort {
 public:
  virtual ~PresencePort() = default;
  // The first hardware id of each present device enumerated by USB, in enumeration order. A device
  // whose id list cannot be read is left out; an empty list when the devices cannot be enumerated.
  virtual std::vector<std::u16string> FirstHardwareIds() = 0;
};

}  // namespace tarn
