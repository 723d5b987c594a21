#pragma once
// What the lighting page decides: preset or custom colour, the sliders and number boxes, the modes,
// brightness and speed steps and the spectrum pick. The window shows `View()` and forwards events here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout/pages.h"
#include "core/settings/settings_model.h"

namespace tarn {

class LanguageTable;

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
  std::array<bool, layout::lighting_page::kSwatchCount> swatches{};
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
  // BoxChanged, and the notice to show when the text refused in `changed` is the user's own typing. A refused
  // text the page wrote itself (from a damaged Profile) just keeps the value in use, quietly.
  std::optional<std::u16string> BoxEdited(LightingBox changed,
                                          const std::array<std::u16string, kLightingBoxCount>& texts,
                                          const LanguageTable& language);
  // The user saw the notice: the box gets the value in use back (BoxText).
  void RefusalShown(LightingBox box) { boxTexts_[std::size_t(box)] = NumberText(Value(box)); }
  // What the page puts into a number box: the window writes exactly this, so a change to it is the page's.
  const std::u16string& BoxText(LightingBox box) const { return boxTexts_[std::size_t(box)]; }
  // The notice of a refused number: the language text `kRangeTextKey` with the box's lowest and highest
  // number in its two "%d", or the English text when the language file lacks it.
  static std::u16string RefusalText(LightingBox box, const LanguageTable& language);
  static constexpr std::string_view kRangeTextKey = "str_led_range";
  static constexpr std::u16string_view kRangeTextEnglish = u"Please enter a number from %d to %d.";
  // Left button down on the spectrum at a pixel of the given colour.
  void PickSpectrum(std::uint32_t color);

  static bool InSpectrum(int x, int y) { return layout::lighting_page::kSpectrum.Contains(x, y); }
  static std::pair<int, int> BoxRange(LightingBox box);

  const LightingView& View() const { return view_; }
  // The page value behind a number box (what a refused text leaves in use).
  int Value(LightingBox box) const { return values_[std::size_t(box)]; }

 private:
  void MoveValuesIntoBoxes();
  static std::u16string NumberText(int value);
  void SetCustomColorByte(int channel, std::uint32_t byte);
  void SyncColorControls();

  SettingsModel& model_;
  LightingView view_;
  std::array<int, kLightingBoxCount> values_{};  // the page values behind the boxes
  std::array<std::u16string, kLightingBoxCount> boxTexts_;
};

}  // namespace tarn
