#pragma once
// Notifications for tests and tools: every box is recorded and answered with a preset answer.

#include <string>
#include <vector>

#include "core/platform/notification_port.h"

namespace tarn {

class RecordingNotifications final : public NotificationPort {
 public:
  struct Shown {
    std::u16string text;
    std::u16string caption;
    MessageButtons buttons;
  };

  MessageAnswer ShowMessage(std::u16string_view text, std::u16string_view caption,
                            MessageButtons buttons) override {
    shown.push_back({std::u16string(text), std::u16string(caption), buttons});
    return answer;
  }

  std::vector<Shown> shown;
  MessageAnswer answer = MessageAnswer::Ok;
};

}  // namespace tarn
