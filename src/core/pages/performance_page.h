#pragma once
// What the performance page decides: which sensitivity values form the levels, the report rate, the
// pointer options. The window shows `View()` and forwards clicks here.

#include <array>
#include <cstdint>

#include "core/settings/settings_model.h"

namespace tarn {

inline constexpr std::array<std::uint32_t, 8> kSensitivityValues = {250, 500, 1000, 1250, 1500, 2000, 2500, 3000};
inline constexpr std::uint32_t kPointerSpeedSliderId = 512;

enum class RateButton { Hz125, Hz500, Hz1000 };

struct PerformanceView {
  std::array<bool, 8> sensitivitySelected{};
  std::array<bool, 3> rateSelected{};  // in RateButton order
  bool precisionSelected = false;
  std::uint32_t pointerSpeed = 0;
  bool operator==(const PerformanceView&) const = default;
};

class PerformancePage {
 public:
  explicit PerformancePage(SettingsModel& model) : model_(model) {}

  // Puts the model into the controls.
  const PerformanceView& ShowModelValues();

  // Commands. Every command rebuilds the levels from the selected boxes, whatever its sender.
  void ClickSensitivity(std::size_t box);
  void ClickRate(RateButton button);
  void ClickPrecision();
  void OtherCommand() { RebuildDpiLevels(); }
  // The slider's value message; returns 1 as the window message does.
  int SliderChanged(std::uint32_t value, std::uint32_t sliderId);

  const PerformanceView& View() const { return view_; }

  static std::uint32_t ReportRateOf(RateButton button);

 private:
  void RebuildDpiLevels();

  SettingsModel& model_;
  PerformanceView view_;
};

}  // namespace tarn
