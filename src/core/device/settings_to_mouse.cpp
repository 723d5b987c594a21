/*
 * Makes the mouse match the settings model and then saves the settings. A button table is built
 * first: each button's kind selects a combination code, a software action code, a macro uploaded
 * into the next free slot, or a fixed code looked up by kind. The button table is sent, then the
 * lighting colour and mode, the sensitivity table, the report rate (only when the driver channel
 * is open), and the host pointer settings. Saving happens only after the button table is accepted.
 * The progress dialog, when asked for, is closed on every return path.
 */
#include "device/settings_to_mouse.h"

#include "device/device_presence.h"
#include "device/driver_channel.h"
#include "macros/macro_store.h"
#include "platform/clock_port.h"
#include "platform/pointer_settings_port.h"
#include "platform/progress_port.h"
#include "settings/function_kind.h"
#include "settings/settings_store.h"

namespace tarn {

namespace {

struct KindCode {
  std::uint32_t kind;
  std::uint32_t code;
};

// Searched linearly by DeviceCodeOfKind. A kind that is not listed gets 0, which leaves its
// button-table entry at its zero value.
constexpr KindCode kKindCodes[] = {
    {1, 0x00F00001},   {2, 0x00F10001},   {4, 0x00F20001},   {8, 0x00F40001},   {11, 0x00010004},
    {16, 0x00F30001},  {22, 0x00020004},  {32, 0x00CD0003},  {33, 0x00B70003},  {34, 0x00B60003},
    {35, 0x00B50003},  {37, 0x00E90003},  {38, 0x00EA0003},  {39, 0x00E20003},  {64, 0x001B0100},
    {65, 0x00060100},  {66, 0x00190100},  {67, 0x001D0100},  {68, 0x00040100},  {69, 0x00090100},
    {70, 0x00110100},  {71, 0x00130100},  {72, 0x00160100},  {81, 0x003D0400},  {82, 0x000F0800},
    {84, 0x00150800},  {85, 0x00070800},  {116, 0x01C90006}, {117, 0x01CA0006}, {118, 0x01CB0006},
    {122, 0x00000800}, {123, 0x00100800}, {124, 0x002B0400}, {125, 0x00140800}, {126, 0x00570800},
    {127, 0x00560800}, {134, 0x00020007}, {135, 0x00030007}, {137, 0x00010007},
};

// RAII for the progress dialog: closed on every way out.
class ProgressScope {
 public:
  // A null port turns every member into a no-op, so one code path serves runs with and without a
  // dialog.
  explicit ProgressScope(ProgressPort* progress) : progress_(progress) {
    if (progress_) progress_->Open();
  }
  ~ProgressScope() {
    if (progress_) progress_->Close();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  void Set(int percent) {
    if (progress_) progress_->SetProgress(percent);
  }
  // Tells whether a dialog is shown; WriteSettingsToMouse uses it to decide on the final 100
  // percent step and its pause.
  explicit operator bool() const { return progress_ != nullptr; }

 private:
  ProgressPort* progress_;
};

}  // namespace

// Returns the first entry whose kind matches, or 0 when none does; for example, kind 3 is absent
// and gives 0.
std::uint32_t DeviceCodeOfKind(std::uint32_t kind) {
  for (const auto& entry : kKindCodes)
    if (entry.kind == kind) return entry.code;
  return 0;
}

// Only exact matches count, so 1300 falls to the default.
std::uint8_t SensitivityCode(std::uint32_t dpi) {
  switch (dpi) {
    case 250: return 0x01;
    case 500: return 0x02;
    case 1000: return 0x04;
    case 1250: return 0x05;
    case 1500: return 0x06;
    case 2000: return 0x08;
    case 2500: return 0x25;
    case 3000: return 0x26;
    default: return 0x80;
  }
}

// Mode 1 with brightness 0 gives the same bytes as an unknown mode. The brightness and speed are
// cut to one byte, so 300 would be sent as 44.
std::array<std::uint8_t, 3> LedModeBytes(const SettingsModel& model) {
  switch (model.ledMode) {
    case 1:
      if (model.ledBrightness == 0) return {0, 0, 0};
      return {1, std::uint8_t(model.ledBrightness), 1};
    case 2: return {2, std::uint8_t(model.ledSpeed), 1};
    case 3: return {3, 2, 3};
    case 4: return {2, 10, 2};
    default: return {0, 0, 0};
  }
}

// Assumes at least 16 entries. For levels {500, 1000, 0}, entries 0 to 2 become 0x02, 0x04 and
// 0x80, and entries 8 to 10 copy them. Entries 3 to 7 and 11 to 15 stay 0x80.
SensitivityTable BuildSensitivityTable(const SettingsModel& model) {
  SensitivityTable table;
  table.fill(0x80);
  for (std::size_t i = 0; i < 3; ++i) table[i] = SensitivityCode(model.dpiLevels[i]);
  for (std::size_t i = 0; i < 8; ++i) table[8 + i] = table[i];
  return table;
}

bool MouseSettingsWriter::WriteSettingsToMouse(bool showProgress) {
  if (!IsMousePresent(presence_)) return false;
  ProgressScope progress(showProgress ? progress_ : nullptr);
  progress.Set(0);
  progress.Set(10);

  const SettingsModel& model = settings_.model;
  ButtonTable table{};
  // Slots start at 1 and advance only for macros that were read, so uploaded macros occupy
  // consecutive slots.
  std::uint32_t slot = 1;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    // The bar advances 4 percent per button.
    progress.Set(int(4 * i));
    const ButtonAssignment& button = model.buttons[i];
    std::uint32_t code = 0;
    switch (button.kind) {
      case kKindCombination: code = button.comboCode; break;
      case kKindSoftwareAction: code = button.actionCode; break;
      case kKindMacro:
        // A macro that cannot be read leaves the button without function and uses no slot.
        if (const auto record = macros_.ReadMacro(settings_.Current().macroIds[i])) {
          const int units = commands_.EncodeMacro(slot, &*record);
          clock_.Sleep(3);
          // The low byte is 0x09, the slot goes in bits 16 to 23, and the unit count modulo 256
          // goes in the top byte. For slot 2 with 300 units the code is 0x2C020009.
          code = 0x09 | (slot << 16) | (std::uint32_t(units % 256) << 24);
          ++slot;
        }
        break;
      default: code = DeviceCodeOfKind(button.kind); break;
    }
    // A zero code leaves the entry zero and skips the pause.
    if (code != 0) {
      table[kButtonTablePosition[i]] = code;
      clock_.Sleep(3);
    }
  }
  // Set after the loop; position 3 is not among the button positions, so no assignment is
  // overwritten.
  table[kSensitivityButtonPosition] = kSensitivityCycleCode;
  // Failure here returns before the lighting and sensitivity sends and before saving.
  if (!commands_.SendButtonTable(table)) return false;

  // Results of the sends from here on are not checked.
  commands_.SendLedColor(model.ledUseCustom ? model.ledCustomColor : model.ledPresetColor);
  const auto mode = LedModeBytes(model);
  commands_.SendLedMode(mode[0], mode[1], mode[2]);
  commands_.SendSensitivityTable(BuildSensitivityTable(model));
  if (channel_.IsOpen()) channel_.SendReport(ReportRateReport(std::uint8_t(model.reportRate)));
  pointer_.ApplyPointerSettings(model.pointerPrecision != 0, model.pointerSpeed);

  store_.SaveConfigInfo();
  store_.SaveCurrentProfileFile();
  if (progress) {
    progress.Set(100);
    clock_.Sleep(700);
  }
  return true;
}

}  // namespace tarn
