// The mouse's event words turned into actions, and the screenshot tool started by its full path.

#include <gtest/gtest.h>

#include "core/app/device_events.h"
#include "shared/recording_shell.h"

namespace {

using Kind = tarn::DeviceEventAction::Kind;

// In these cases bits 8 to 15 select the action. Its low nibble picks the button whose target is
// used for sounds and opens, or the screenshot mode for C9 to CB.
TEST(DeviceEvents, EventWordsToActions) {
  tarn::SettingsModel model;
  // Only buttons 1, 2, 3, 4 and 6 get targets, so events naming other buttons have nothing to act
  // on.
  model.buttons[3].actionTarget = u"C:\\Sounds\\ding.wav";
  model.buttons[1].actionTarget = u"C:\\Program Files\\Game\\game.exe";
  model.buttons[2].actionTarget = u"C:\\Tools\\tool.exe";
  model.buttons[4].actionTarget = u"C:\\My Documents";
  model.buttons[6].actionTarget = u"C:\\notes.txt";
  struct Case {
    std::uint32_t event;
    tarn::DeviceEventAction action;
  };
  const Case cases[] = {
      {0x0000C300, {}},                                           // no bit 30
      {0x40008300, {}},                                           // bit 14 missing
      {0x4000C300, {Kind::PlaySound, u"C:\\Sounds\\ding.wav", {}}},
      {0x4000C000, {}},                                           // button 0 has no target
      {0x4000D100, {Kind::Open, u"C:\\Program Files\\Game\\game.exe", {}}},  // a program is never quoted
      {0x4000E100, {Kind::Open, u"\"C:\\Program Files\\Game\\game.exe\"", {}}},
      {0x4000E200, {Kind::Open, u"C:\\Tools\\tool.exe", {}}},
      {0x4000F400, {Kind::Open, u"\"C:\\My Documents\"", {}}},
      {0x4000E600, {Kind::Open, u"C:\\notes.txt", {}}},
      {0x4000C900, {Kind::Screenshot, {}, u"-t desktop -p"}},
      {0x4000CA00, {Kind::Screenshot, {}, u"-t window -p"}},
      {0xFFFFCBFF, {Kind::Screenshot, {}, u"-t region -p"}},     // other bits do not matter
      {0x4000C800, {}},                                           // low nibble 8
      {0x4000C700, {}},
      {0x4000CF00, {}},
  };
  // The failing event is printed in hex, so its bits can be read directly.
  for (const auto& c : cases) EXPECT_EQ(tarn::DecideDeviceEvent(c.event, model), c.action) << std::hex << c.event;
}

TEST(DeviceEvents, ScreenshotToolStartsByItsFullPath) {
  tarn::RecordingShell shell;
  tarn::SettingsModel model;
  // The folder ends in a backslash and the tool name is appended to it directly. The command line
  // repeats the full path, quoted because it contains spaces.
  tarn::PerformDeviceEvent(tarn::DecideDeviceEvent(0x4000C900, model), shell, u"C:\\Program Files\\Tarn\\");
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0], (tarn::RecordingShell::Call{"start", u"C:\\Program Files\\Tarn\\ScreenGrab.exe",
                                                        u"\"C:\\Program Files\\Tarn\\ScreenGrab.exe\" -t desktop -p"}));
  // Button 3 gets a sound target, so a C3 event has something to play.
  model.buttons[3].actionTarget = u"C:\\ding.wav";
  tarn::PerformDeviceEvent(tarn::DecideDeviceEvent(0x4000C300, model), shell, u"C:\\Tarn\\");
  // A word without bit 30 decides on no action, so the call list stays at two.
  tarn::PerformDeviceEvent(tarn::DecideDeviceEvent(0x0000C300, model), shell, u"C:\\Tarn\\");
  ASSERT_EQ(shell.calls.size(), 2u);
  EXPECT_EQ(shell.calls[1].what, "sound");
}

}  // namespace
