/*
 * Maps the performance controls onto the settings model. The view's eight sensitivity flags are
 * the source of `model_.dpiLevels`: every command ends in RebuildDpiLevels, which writes the
 * selected table values into the three level slots. ShowModelValues goes the other way, selecting
 * each table value found among the levels.
 */
#include "core/pages/performance_page.h"

#include <algorithm>

namespace tarn {

// The model stores the rate as 8, 2 or 1 for 125, 500 or 1000 Hz.
std::uint32_t PerformancePage::ReportRateOf(RateButton button) {
  switch (button) {
    case RateButton::Hz125: return 8;
    case RateButton::Hz500: return 2;
    case RateButton::Hz1000: return 1;
  }
  return 1;
}

const PerformanceView& PerformancePage::ShowModelValues() {
  view_.precisionSelected = model_.pointerPrecision == 1;
  view_.pointerSpeed = model_.pointerSpeed;
  for (std::size_t k = 0; k < kSensitivityValues.size(); ++k) {
    const auto& levels = model_.dpiLevels;
    view_.sensitivitySelected[k] = std::find(levels.begin(), levels.end(), kSensitivityValues[k]) != levels.end();
  }
  // Any stored rate other than 8 or 2, such as 4, shows the 1000 Hz button.
  view_.rateSelected = {model_.reportRate == 8, model_.reportRate == 2,
                        model_.reportRate != 8 && model_.reportRate != 2};
  return view_;
}

void PerformancePage::ClickSensitivity(std::size_t box) {
  if (box < view_.sensitivitySelected.size()) {
    // With two levels selected, clicking a third selects it. With three selected, an unselected
    // box ignores the click. The only selected box cannot be cleared.
    const auto selected = std::size_t(std::count(view_.sensitivitySelected.begin(), view_.sensitivitySelected.end(), true));
    bool& state = view_.sensitivitySelected[box];
    // Between one and three levels stay chosen.
    if (state && selected > 1) state = false;
    else if (!state && selected < 3) state = true;
  }
  // Runs even for an out-of-range box, as for any command.
  RebuildDpiLevels();
}

void PerformancePage::ClickRate(RateButton button) {
  view_.rateSelected = {button == RateButton::Hz125, button == RateButton::Hz500, button == RateButton::Hz1000};
  model_.reportRate = ReportRateOf(button);
  RebuildDpiLevels();
}

void PerformancePage::ClickPrecision() {
  view_.precisionSelected = !view_.precisionSelected;
  model_.pointerPrecision = view_.precisionSelected ? 1 : 0;
  RebuildDpiLevels();
}

int PerformancePage::SliderChanged(std::uint32_t value, std::uint32_t sliderId) {
  if (sliderId == kPointerSpeedSliderId) {
    model_.pointerSpeed = value;
    view_.pointerSpeed = value;
  }
  return 1;
}

void PerformancePage::RebuildDpiLevels() {
  model_.dpiLevels = {0, 0, 0};
  std::size_t next = 0;
  // Table order decides the slots, and unused slots stay 0: selecting 250 and 2000 gives {250,
  // 2000, 0}.
  for (std::size_t k = 0; k < kSensitivityValues.size() && next < 3; ++k)
    if (view_.sensitivitySelected[k]) model_.dpiLevels[next++] = kSensitivityValues[k];
}

}  // namespace tarn
