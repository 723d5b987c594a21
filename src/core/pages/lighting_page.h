#pragma once
// What the lighting page decides: preset or custom colour, the sliders and number boxes, the modes,
// brightness and speed steps and the spectrum pick. The window shows `View()` and forwards events here.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/settings_model.h"

namespace tarn {

// COLORREF values (0x00BBGGRR) of the 26 preset swatches.
inline constexpr std::array<std::uint32_t, 26> kPresetColors = {
    0x007E05FA, 0x000012FA, 0x000179F8, 0x0000EDF9, 0x0009F0C1, 0x0000F927, 0x002AA418, 0x0093E713, 0x00DFE90D,
    0x00FAC101, 0x00FA8E05, 0x00F96F00, 0x00F80024, 0x00E3185A, 0x00E21B7F, 0x00E218C1, 0x0054FAE6, 0x0030B900,
    0x007D63FA, 0x00233BC4, 0x001603DE, 0x00AD7A17, 0x0012B900, 0x00C05A4A, 0x00EE4E6F, 0x00B95401};

inline constexpr std::uint32_t kRedSliderId = 0x301;
inline constexpr std::uint32_t kGreenSliderId = 0x302;
inline constexpr std::uint32_t kBlueSliderId = 0x303;

// The five number boxes, in the order of their ids 0x304 to 0x308.
enum class LightingBox { Red, Green, Blue, Brightness, Speed };
inline constexpr std::size_t kLightingBoxCount = 5;

enum class LightingCommand {
  BrightnessUp, BrightnessDown, SpeedUp, SpeedDown, Swatch, PresetChoice, CustomChoice, ColorBox, Mode
};

struct LightingView {
  bool presetChoice = false;
  bool customChoice = false;
  std::array<bool, 26> swatches{};
  std::uint32_t colorBox = 0;
  std::array<std::uint32_t, 3> sliderThumbs{};  // red, green, blue
  std::array<bool, 4> modes{};                   // ledMode 1 to 4
  std::array<int, kLightingBoxCount> boxes{};    // what the number boxes show
  // Counts the times the page values were moved into the boxes: the window rewrites the boxes' texts
  // only then, so that a number being typed is never overwritten.
  std::uint32_t boxesMoved = 0;
  bool operator==(const LightingView&) const = default;
};

class LightingPage {
 public:
  explicit LightingPage(SettingsModel& model) : model_(model) {}

  // Puts the model into the controls; with `intoBoxes` the page values also go into the number boxes
  // (the main window asks for that after loading a Profile).
  const LightingView& ShowModelValues(bool intoBoxes = false);
  // A click on a control; `index` is the swatch (0 to 25) or the mode (1 to 4).
  void Command(LightingCommand command, int index = 0);
  int SliderChanged(std::uint32_t value, std::uint32_t sliderId);
  // A number box changed: all five boxes are read with their range checks. Returns the boxes whose text
  // was refused (not a number in range); those keep their previous value and the window tells the user.
  // An empty box is a number still being typed: it keeps its value and is not refused.
  std::vector<LightingBox> BoxChanged(LightingBox changed, const std::array<std::u16string, kLightingBoxCount>& texts);
  // Left button down on the spectrum at a pixel of the given colour.
  void PickSpectrum(std::uint32_t color);

  static bool InSpectrum(int x, int y) { return x >= 504 && x < 695 && y >= 162 && y < 178; }
  static std::pair<int, int> BoxRange(LightingBox box);

  const LightingView& View() const { return view_; }
  // The page value behind a number box (what a refused text leaves in use).
  int Value(LightingBox box) const { return values_[std::size_t(box)]; }

 private:
  void MoveValuesIntoBoxes() {
    view_.boxes = values_;
    ++view_.boxesMoved;
  }
  void SetCustomColorByte(int channel, std::uint32_t byte);
  void SyncColorControls();

  SettingsModel& model_;
  LightingView view_;
  std::array<int, kLightingBoxCount> values_{};  // the page values behind the boxes
};

}  // namespace tarn
