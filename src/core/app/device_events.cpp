/*
 * Turns a driver event word into an action and carries it out through the shell port.
 * DecideDeviceEvent reads the action byte in bits 8 to 15: its low nibble picks a button slot or a
 * screenshot mode, and its high nibble picks how that button's target is used. PerformDeviceEvent
 * then plays the target, opens it or starts the screenshot tool.
 */
#include "core/app/device_events.h"

#include "core/platform/shell_port.h"

namespace tarn {

DeviceEventAction DecideDeviceEvent(std::uint32_t eventWord, const SettingsModel& model) {
  DeviceEventAction action;
  // A word without every mask bit set is not a software action and gives Kind::None.
  if ((eventWord & kSoftwareActionMask) != kSoftwareActionMask) return action;
  const std::uint32_t actionByte = (eventWord >> 8) & 0xFF;
  const std::uint32_t high = actionByte >> 4;
  const std::uint32_t slot = actionByte & 0x0F;

  static constexpr std::u16string_view kScreenshotArguments[] = {u"-t desktop -p", u"-t window -p", u"-t region -p"};
  // Slots 9 to 11 need no button settings. Slot 10, for example, yields "-t window -p".
  if (slot >= 9 && slot <= 11) {
    action.kind = DeviceEventAction::Kind::Screenshot;
    action.arguments = std::u16string(kScreenshotArguments[slot - 9]);
    return action;
  }
  // Other slots index the button table. A slot past it, or a button with no target, gives None.
  if (slot >= kButtonCount) return action;
  const std::u16string& target = model.buttons[slot].actionTarget;
  if (target.empty()) return action;
  switch (high) {
    case 0xC:
      action.kind = DeviceEventAction::Kind::PlaySound;
      action.target = target;
      break;
    case 0xD:
      action.kind = DeviceEventAction::Kind::Open;
      action.target = target;
      break;
    case 0xE:
    case 0xF:
      action.kind = DeviceEventAction::Kind::Open;
      // A target containing a space is wrapped in quotes, so a b becomes "a b".
      action.target = target.find(u' ') != std::u16string::npos ? u"\"" + target + u"\"" : target;
      break;
    default: break;  // bits 14 and 15 are set, so the high nibble is always 0xC to 0xF
  }
  return action;
}

void PerformDeviceEvent(const DeviceEventAction& action, ShellPort& shell, std::u16string_view appDirectory) {
  switch (action.kind) {
    case DeviceEventAction::Kind::None: break;
    case DeviceEventAction::Kind::PlaySound: shell.PlaySoundFile(action.target); break;
    case DeviceEventAction::Kind::Open: shell.Open(action.target); break;
    case DeviceEventAction::Kind::Screenshot: {
      const std::u16string program = std::u16string(appDirectory) + std::u16string(kScreenshotProgram);
      shell.StartProgram(program, u"\"" + program + u"\" " + action.arguments);
      break;
    }
  }
}

}  // namespace tarn
