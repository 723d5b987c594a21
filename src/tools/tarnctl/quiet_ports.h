#pragma once
// The program's message boxes, choosers and debugger trace have no place on a command line: tarnctl's
// answers are its JSON and its exit code. These stand in for them where tarnctl builds the program's model.

#include <cstdint>
#include <optional>

#include "core/platform/debug_output_port.h"
#include "core/platform/dialogs_port.h"
#include "core/platform/foreground_port.h"
#include "core/platform/keyboard_layout_port.h"
#include "core/platform/notification_port.h"
#include "core/platform/pointer_settings_port.h"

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

// Boxes are answered OK; a chooser or dialog is cancelled (no one is there to choose).
class QuietDialogs final : public tarn::DialogsPort {
 public:
  bool ShowInfoBox(std::u16string_view, tarn::InfoBoxMode) override { return true; }
  std::optional<tarn::Bytes> RunComboKeyDialog() override { return std::nullopt; }
  std::optional<tarn::MacroPick> RunMacroPicker(std::uint32_t) override { return std::nullopt; }
  std::optional<std::u16string> ChooseFile(const tarn::FileChooser&) override { return std::nullopt; }
  std::optional<std::u16string> ChooseSaveFile(const tarn::FileChooser&) override { return std::nullopt; }
  std::optional<std::u16string> ChooseFolder() override { return std::nullopt; }
};

// No program is in front of a command line.
class NoForeground final : public tarn::ForegroundPort {
 public:
  std::u16string ForegroundProgramName() override { return std::u16string(tarn::kUnknownProgram); }
};

// The pointer options stay as they are where tarnctl only shows a write.
class NoPointerSettings final : public tarn::PointerSettingsPort {
 public:
  void ApplyPointerSettings(bool, std::uint32_t) override {}
};

// Keys name themselves by their character as on a US layout: letters and digits, nothing else.
class AsciiLayout final : public tarn::KeyboardLayoutPort {
 public:
  std::optional<std::uint8_t> CharacterOfKey(std::uint32_t virtualKey) override {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) return std::uint8_t(virtualKey);
    return std::nullopt;
  }
};

}  // namespace tarnctl
