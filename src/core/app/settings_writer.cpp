#include "core/app/settings_writer.h"

#include "core/device/device_presence.h"
#include "core/device/driver_channel.h"
#include "core/device/settings_encoding.h"
#include "core/macros/macro_store.h"
#include "core/platform/clock_port.h"
#include "core/platform/pointer_settings_port.h"
#include "core/platform/progress_port.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_store.h"

namespace tarn {

namespace {

// RAII for the progress dialog: closed on every way out.
class ProgressScope {
 public:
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
  explicit operator bool() const { return progress_ != nullptr; }

 private:
  ProgressPort* progress_;
};

}  // namespace

WriteResult MouseSettingsWriter::Write(bool showProgress) {
  if (!IsMousePresent(presence_)) return {WriteFailure::MouseAbsent};
  // The driver may have been missing or blocked when the program started, or installed since: each write
  // tries it again. Without it nothing below could reach the mouse, so no progress is pretended.
  if (!channel_.IsOpen()) {
    if (!channel_.OpenDriver() || !channel_.IsOpen()) {
      owed_ = true;
      return {WriteFailure::DriverUnavailable};
    }
    channel_.SendSetupRequest();
  }
  ProgressScope progress(showProgress ? progress_ : nullptr);
  progress.Set(0);
  progress.Set(10);

  const SettingsModel& model = settings_.model;
  ButtonTable table{};
  std::uint32_t slot = 1;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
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
          code = 0x09 | (slot << 16) | (std::uint32_t(units % 256) << 24);
          ++slot;
        }
        break;
      default: code = DeviceCodeOfKind(button.kind); break;
    }
    if (code != 0) {
      table[kButtonTablePosition[i]] = code;
      clock_.Sleep(3);
    }
  }
  table[kSensitivityButtonPosition] = kSensitivityCycleCode;
  if (!commands_.SendButtonTable(table)) return {WriteFailure::Refused};

  commands_.SendLedColor(model.ledUseCustom ? model.ledCustomColor : model.ledPresetColor);
  const auto mode = LedModeBytes(model);
  commands_.SendLedMode(mode[0], mode[1], mode[2]);
  commands_.SendSensitivityTable(BuildSensitivityTable(model));
  if (channel_.IsOpen()) channel_.SendReport(ReportRateReport(std::uint8_t(model.reportRate)));
  pointer_.ApplyPointerSettings(model.pointerPrecision != 0, model.pointerSpeed);

  owed_ = false;
  WriteResult result;
  result.tableSaved = store_.SaveConfigInfo();
  result.fileSaved = store_.SaveCurrentProfileFile();
  if (progress) {
    progress.Set(100);
    clock_.Sleep(700);
  }
  return result;
}

}  // namespace tarn
