#pragma once
// The program's message boxes and debugger trace have no place on a command line: tarnctl's answers are
// its JSON and its exit code.

#include "core/platform/debug_output_port.h"
#include "core/platform/notification_port.h"

namespace tarnctl {

class QuietDebugOutput final : public tarn::DebugOutputPort {
 public:
  void Write(std::u16string_view) override {}
};

// Every box is answered OK, as a user who reads it and goes on.
class QuietNotifications final : public tarn::NotificationPort {
 public:
  tarn::MessageAnswer ShowMessage(std::u16string_view, std::u16string_view, tarn::MessageButtons) override {
    return tarn::MessageAnswer::Ok;
  }
};

}  // namespace tarnctl
