#pragma once
// A fixed list of plugged USB devices for tests: each device has its full hardware-id list, and the
// port reports the first id of each, as Windows' enumeration does.

#include <string>
#include <vector>

#include "core/platform/presence_port.h"

namespace tarn {

class ListedUsbDevices final : public PresencePort {
 public:
  std::vector<std::vector<std::u16string>> devices;

  std::vector<std::u16string> FirstHardwareIds() override {
    std::vector<std::u16string> ids;
    for (const auto& list : devices)
      if (!list.empty()) ids.push_back(list.front());
    return ids;
  }
};

}  // namespace tarn
