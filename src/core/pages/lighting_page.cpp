/*
 * Keeps the lighting page's controls and the settings model in step. `values_` holds the five box
 * values, indexed by LightingBox. Commands, sliders, box edits and spectrum picks write the model
 * and `values_`, and ShowModelValues or SyncColorControls rebuild the view from the model. Box
 * texts change only in MoveValuesIntoBoxes and RefusalShown. BoxEdited compares incoming texts
 * with these stored texts to tell the user's typing from the page's own writes.
 */
#include "core/pages/lighting_page.h"

#include <algorithm>

#include "core/i18n/language_table.h"
#include "core/util/format.h"
#include "core/util/number.h"
#include "core/util/text.h"

namespace tarn {

namespace {

// Channel 0 is the lowest byte: for 0x00336699, channel 0 gives 0x99 and channel 2 gives 0x33.
std::uint32_t ColorByte(std::uint32_t color, int channel) { return (color >> (8 * channel)) & 0xFF; }

}  // namespace

// Inclusive ranges, checked by BoxChanged and quoted by RefusalText. Brightness 0 to 10 and speed
// 1 to 5 match the clamps in Command; every other box, the three colours, gets 0 to 255.
std::pair<int, int> LightingPage::BoxRange(LightingBox box) {
  switch (box) {
    case LightingBox::Brightness: return {0, 10};
    case LightingBox::Speed: return {1, 5};
    default: return {0, 255};
  }
}

std::u16string LightingPage::NumberText(int value) { return Widen(std::to_string(value)); }

std::u16string LightingPage::RefusalText(LightingBox box, const LanguageTable& language) {
  const auto [low, high] = BoxRange(box);
  return SubstituteNumbers(language.TextOr(kRangeTextKey, kRangeTextEnglish), {low, high});
}

// Increasing `boxesMoved` tells the window to rewrite the texts. BoxChanged never calls this, so a
// number the user is still typing is not overwritten.
void LightingPage::MoveValuesIntoBoxes() {
  view_.boxes = values_;
  ++view_.boxesMoved;
  for (std::size_t i = 0; i < kLightingBoxCount; ++i) boxTexts_[i] = NumberText(values_[i]);
}

const LightingView& LightingPage::ShowModelValues(bool intoBoxes) {
  view_.swatches.fill(false);
  // A preset index past the swatch count leaves every swatch off instead of indexing out of range.
  if (model_.ledUseCustom == 0) {
    view_.customChoice = false;
    view_.presetChoice = true;
    if (model_.ledPresetIndex < view_.swatches.size()) view_.swatches[model_.ledPresetIndex] = true;
  } else {
    view_.customChoice = true;
    view_.presetChoice = false;
  }
  SyncColorControls();
  values_[3] = int(model_.ledBrightness);
  values_[4] = int(model_.ledSpeed);
  // A mode outside 1 to 4 leaves the mode buttons as they were.
  if (model_.ledMode >= 1 && model_.ledMode <= 4) {
    view_.modes.fill(false);
    view_.modes[model_.ledMode - 1] = true;
  }
  // Without `intoBoxes`, `values_` still changes but the box texts stay as they are.
  if (intoBoxes) MoveValuesIntoBoxes();
  return view_;
}

void LightingPage::SyncColorControls() {
  view_.colorBox = model_.ledCustomColor;
  for (int c = 0; c < 3; ++c) {
    values_[c] = int(ColorByte(model_.ledCustomColor, c));
    view_.sliderThumbs[c] = ColorByte(model_.ledCustomColor, c);
  }
}

void LightingPage::SetCustomColorByte(int channel, std::uint32_t byte) {
  // Only that byte is replaced: channel 1 with byte 0x1FF keeps 0xFF, so 0x00123456 becomes
  // 0x0012FF56.
  const std::uint32_t mask = 0xFFu << (8 * channel);
  model_.ledCustomColor = (model_.ledCustomColor & ~mask) | ((byte & 0xFF) << (8 * channel));
}

void LightingPage::Command(LightingCommand command, int index) {
  switch (command) {
    case LightingCommand::BrightnessUp:
    case LightingCommand::BrightnessDown:
      // Steps stop at the ends: brightness up from 10 stays 10, speed down from 1 stays 1.
      values_[3] = command == LightingCommand::BrightnessUp ? std::min(values_[3] + 1, 10) : std::max(values_[3] - 1, 0);
      model_.ledBrightness = std::uint32_t(values_[3]);
      MoveValuesIntoBoxes();
      break;
    case LightingCommand::SpeedUp:
    case LightingCommand::SpeedDown:
      values_[4] = command == LightingCommand::SpeedUp ? std::min(values_[4] + 1, 5) : std::max(values_[4] - 1, 1);
      model_.ledSpeed = std::uint32_t(values_[4]);
      MoveValuesIntoBoxes();
      break;
    case LightingCommand::Swatch:
      // An out-of-range swatch index leaves the model untouched.
      if (index >= 0 && index < layout::lighting_page::kSwatchCount) {
        model_.ledPresetColor = layout::lighting_page::kPresetColours[index];
        model_.ledPresetIndex = std::uint32_t(index);
        model_.ledUseCustom = 0;
      }
      break;
    case LightingCommand::PresetChoice: model_.ledUseCustom = 0; break;
    case LightingCommand::CustomChoice:
    case LightingCommand::ColorBox: model_.ledUseCustom = 1; break;
    case LightingCommand::Mode:
      if (index >= 1 && index <= 4) model_.ledMode = std::uint32_t(index);
      break;
  }
  // Every command ends by redrawing from the model, even one that changed nothing.
  ShowModelValues();
}

// A slider id outside the three colour sliders still switches to the custom colour and rewrites
// the boxes.
int LightingPage::SliderChanged(std::uint32_t value, std::uint32_t sliderId) {
  if (sliderId >= kRedSliderId && sliderId <= kBlueSliderId) {
    const int channel = int(sliderId - kRedSliderId);
    values_[channel] = int(value);
    view_.sliderThumbs[channel] = value;
    SetCustomColorByte(channel, value);
  }
  view_.colorBox = model_.ledCustomColor;
  MoveValuesIntoBoxes();
  model_.ledUseCustom = 1;
  view_.customChoice = true;
  view_.presetChoice = false;
  view_.swatches.fill(false);
  return 1;
}

std::vector<LightingBox> LightingPage::BoxChanged(LightingBox changed,
                                                  const std::array<std::u16string, kLightingBoxCount>& texts) {
  std::vector<LightingBox> refused;
  // All five texts are checked, so a bad text in any box is reported. For example, "300" in the
  // red box is refused and `values_[0]` keeps its old number.
  for (std::size_t i = 0; i < kLightingBoxCount; ++i) {
    const auto box = LightingBox(i);
    const auto [low, high] = BoxRange(box);
    // Emptied to type a new number: nothing to read yet, and nothing to complain about.
    if (texts[i].empty()) continue;
    const auto value = ParseDecimal(texts[i]);
    if (value && *value >= low && *value <= high) values_[i] = int(*value);
    else refused.push_back(box);
  }
  // Only the changed box reaches the model; the other boxes' accepted numbers stay in `values_`
  // until their own change.
  switch (changed) {
    case LightingBox::Red:
    case LightingBox::Green:
    case LightingBox::Blue: {
      // Red, Green and Blue are 0, 1 and 2, so the enum value is the colour channel.
      const int channel = int(changed);
      view_.sliderThumbs[channel] = std::uint32_t(values_[channel]);
      SetCustomColorByte(channel, std::uint32_t(values_[channel]));
      view_.colorBox = model_.ledCustomColor;
      break;
    }
    case LightingBox::Brightness: model_.ledBrightness = std::uint32_t(values_[3]); break;
    case LightingBox::Speed: model_.ledSpeed = std::uint32_t(values_[4]); break;
  }
  return refused;
}

std::optional<std::u16string> LightingPage::BoxEdited(LightingBox changed,
                                                     const std::array<std::u16string, kLightingBoxCount>& texts,
                                                     const LanguageTable& language) {
  const std::vector<LightingBox> refused = BoxChanged(changed, texts);
  // A text equal to what the page last wrote counts as not typed. A notice is returned only when
  // the changed box was both typed and refused.
  const bool typed = texts[std::size_t(changed)] != BoxText(changed);
  if (!typed || std::find(refused.begin(), refused.end(), changed) == refused.end()) return std::nullopt;
  return RefusalText(changed, language);
}

void LightingPage::PickSpectrum(std::uint32_t color) {
  model_.ledUseCustom = 1;
  // The top byte is dropped, so 0xFF112233 is stored as 0x00112233.
  model_.ledCustomColor = color & 0x00FFFFFF;
  SyncColorControls();
  MoveValuesIntoBoxes();
}

}  // namespace tarn
