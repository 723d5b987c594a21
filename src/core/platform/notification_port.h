#pragma once
// Plain system message boxes, owned by the program's main window.

#include <string_view>

namespace tarn {

enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

class NotificationPort {
 public:
  virtual ~NotificationPort() = default;
  // Shows the box and waits for the user's answer.
  virtual MessageAnswer ShowMessage(std::u16string_view text, std::u16string_view caption,
                                    MessageButtons buttons) = 0;
};

}  // namespace tarn
