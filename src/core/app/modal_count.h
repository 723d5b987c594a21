#pragma once
// The one count of open boxes, choosers and dialogs. Every one of them is shown through the dialogs or
// the notification port, so the session wraps both once and counts there: quitting, export, import and
// the automatic switch read the count and wait while anything is open.

#include "core/platform/dialogs_port.h"
#include "core/platform/notification_port.h"

namespace tarn {

class ModalCount {
 public:
  // Counts one box as open for as long as it lives.
  class Scope {
   public:
    explicit Scope(ModalCount& count) : count_(count) { ++count_.open_; }
    ~Scope() { --count_.open_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ModalCount& count_;
  };

  bool Open() const { return open_ > 0; }

 private:
  int open_ = 0;
};

// The dialogs port with every call counted as an open box.
class CountedDialogs final : public DialogsPort {
 public:
  CountedDialogs(DialogsPort& inner, ModalCount& count) : inner_(inner), count_(count) {}
  bool ShowInfoBox(std::u16string_view text, InfoBoxMode mode) override {
    ModalCount::Scope open(count_);
    return inner_.ShowInfoBox(text, mode);
  }
  std::optional<Bytes> RunComboKeyDialog() override {
    ModalCount::Scope open(count_);
    return inner_.RunComboKeyDialog();
  }
  std::optional<MacroPick> RunMacroPicker(std::uint32_t preselect) override {
    ModalCount::Scope open(count_);
    return inner_.RunMacroPicker(preselect);
  }
  std::optional<std::u16string> ChooseFile(const FileChooser& chooser) override {
    ModalCount::Scope open(count_);
    return inner_.ChooseFile(chooser);
  }
  std::optional<std::u16string> ChooseSaveFile(const FileChooser& chooser) override {
    ModalCount::Scope open(count_);
    return inner_.ChooseSaveFile(chooser);
  }
  std::optional<std::u16string> ChooseFolder() override {
    ModalCount::Scope open(count_);
    return inner_.ChooseFolder();
  }

 private:
  DialogsPort& inner_;
  ModalCount& count_;
};

// The notification port with every box counted as open.
class CountedNotifications final : public NotificationPort {
 public:
  CountedNotifications(NotificationPort& inner, ModalCount& count) : inner_(inner), count_(count) {}
  MessageAnswer ShowMessage(std::u16string_view text, std::u16string_view caption, MessageButtons buttons) override {
    ModalCount::Scope open(count_);
    return inner_.ShowMessage(text, caption, buttons);
  }

 private:
  NotificationPort& inner_;
  ModalCount& count_;
};

}  // namespace tarn
