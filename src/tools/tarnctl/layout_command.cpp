// tarnctl layout: every rectangle of the windows' layout tables, so that scripts click where the windows
// really put their controls instead of keeping copies of the numbers.

#include <cctype>
#include <cstddef>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/skin_files.h"
#include "tools/tarnctl/commands.h"

namespace tarnctl {

namespace {

using nlohmann::ordered_json;
namespace layout = tarn::layout;

// "kPageTabs" -> "pageTabs", "Swatch" -> "swatch".
std::string Key(std::string_view constant) {
  if (constant.size() > 1 && constant[0] == 'k' && std::isupper(static_cast<unsigned char>(constant[1])))
    constant.remove_prefix(1);
  std::string key(constant);
  key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
  return key;
}

ordered_json Json(const layout::Rect& r) {
  return {{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}
ordered_json Json(const layout::Size& s) { return {{"width", s.width}, {"height", s.height}}; }
ordered_json Json(const layout::main_window::Outline& outline) {
  ordered_json points = ordered_json::array();
  for (int i = 0; i < outline.count; ++i) points.push_back({{"x", outline.points[i].x}, {"y", outline.points[i].y}});
  return points;
}

// One window's (or one picture folder's) geometry, each kind of value under its own name.
class Group {
 public:
  void Add(std::string_view constant, const layout::Rect& r) { rects_[Key(constant)] = Json(r); }
  void Add(std::string_view constant, const layout::Size& s) { sizes_[Key(constant)] = Json(s); }
  void Add(std::string_view constant, int number) { numbers_[Key(constant)] = number; }
  template <class Value, std::size_t N>
  void Add(std::string_view constant, const Value (&values)[N]) {
    ordered_json list = ordered_json::array();
    for (const Value& value : values) list.push_back(Json(value));
    Part<Value>()[Key(constant)] = list;
  }
  // A rectangle given by a function of its index, 0 .. count - 1.
  void AddIndexed(std::string_view function, int count, layout::Rect (*rect)(int)) {
    ordered_json list = ordered_json::array();
    for (int i = 0; i < count; ++i) list.push_back(Json(rect(i)));
    rects_[Key(function)] = list;
  }

  ordered_json ToJson() const {
    ordered_json out = ordered_json::object();
    if (!sizes_.empty()) out["sizes"] = sizes_;
    if (!rects_.empty()) out["rects"] = rects_;
    if (!outlines_.empty()) out["outlines"] = outlines_;
    if (!numbers_.empty()) out["numbers"] = numbers_;
    return out;
  }

 private:
  template <class Value>
  ordered_json& Part() {
    if constexpr (std::is_same_v<Value, layout::Rect>) return rects_;
    else return outlines_;
  }

  ordered_json sizes_ = ordered_json::object(), rects_ = ordered_json::object(),
               outlines_ = ordered_json::object(), numbers_ = ordered_json::object();
};

// The constant's own name becomes its key, so the output and the headers cannot drift apart in spelling.
#define TARN_LAYOUT(group, space, constant) group.Add(#constant, layout::space::constant)

ordered_json MainWindow() {
  Group g;
  TARN_LAYOUT(g, main_window, kSize);
  TARN_LAYOUT(g, main_window, kMinimise);
  TARN_LAYOUT(g, main_window, kClose);
  TARN_LAYOUT(g, main_window, kAutoSwitchBox);
  TARN_LAYOUT(g, main_window, kProgramButton);
  TARN_LAYOUT(g, main_window, kApply);
  TARN_LAYOUT(g, main_window, kReset);
  TARN_LAYOUT(g, main_window, kPageTabs);
  TARN_LAYOUT(g, main_window, kNameEdit);
  TARN_LAYOUT(g, main_window, kVersionLabel);
  TARN_LAYOUT(g, main_window, kAutoSwitchLabel);
  TARN_LAYOUT(g, main_window, kProfileNameLabel);
  TARN_LAYOUT(g, main_window, kPageArea);
  TARN_LAYOUT(g, main_window, kMacroPageArea);
  TARN_LAYOUT(g, main_window, kProfileTabs);
  return g.ToJson();
}

ordered_json ButtonPage() {
  Group g;
  TARN_LAYOUT(g, button_page, kSize);
  TARN_LAYOUT(g, button_page, kLabels);
  TARN_LAYOUT(g, button_page, kHotSpots);
  return g.ToJson();
}

ordered_json PerformancePage() {
  Group g;
  TARN_LAYOUT(g, performance_page, kSize);
  TARN_LAYOUT(g, performance_page, kSensitivityBoxes);
  TARN_LAYOUT(g, performance_page, kRates);
  TARN_LAYOUT(g, performance_page, kPrecisionBox);
  TARN_LAYOUT(g, performance_page, kSpeedSlider);
  TARN_LAYOUT(g, performance_page, kDpiTitle);
  TARN_LAYOUT(g, performance_page, kSpeedTitle);
  TARN_LAYOUT(g, performance_page, kPrecisionLabel);
  TARN_LAYOUT(g, performance_page, kRateTitle);
  // Where a click on the speed bar means the lowest and the highest speed.
  TARN_LAYOUT(g, performance_page, kSpeedClickLeft);
  TARN_LAYOUT(g, performance_page, kSpeedClickRight);
  TARN_LAYOUT(g, performance_page, kSpeedMinimum);
  TARN_LAYOUT(g, performance_page, kSpeedMaximum);
  return g.ToJson();
}

ordered_json LightingPage() {
  Group g;
  TARN_LAYOUT(g, lighting_page, kSize);
  TARN_LAYOUT(g, lighting_page, kPresetChoice);
  TARN_LAYOUT(g, lighting_page, kCustomChoice);
  g.AddIndexed("Swatch", layout::lighting_page::kSwatchCount, &layout::lighting_page::Swatch);
  TARN_LAYOUT(g, lighting_page, kColourBox);
  TARN_LAYOUT(g, lighting_page, kSliders);
  TARN_LAYOUT(g, lighting_page, kColourEdits);
  TARN_LAYOUT(g, lighting_page, kSpectrum);
  TARN_LAYOUT(g, lighting_page, kModes);
  TARN_LAYOUT(g, lighting_page, kBrightnessEdit);
  TARN_LAYOUT(g, lighting_page, kBrightnessUp);
  TARN_LAYOUT(g, lighting_page, kBrightnessDown);
  TARN_LAYOUT(g, lighting_page, kSpeedEdit);
  TARN_LAYOUT(g, lighting_page, kSpeedUp);
  TARN_LAYOUT(g, lighting_page, kSpeedDown);
  TARN_LAYOUT(g, lighting_page, kSliderClickLeft);
  TARN_LAYOUT(g, lighting_page, kSliderClickRight);
  return g.ToJson();
}

ordered_json MacroPage() {
  Group g;
  TARN_LAYOUT(g, macro_page, kSize);
  TARN_LAYOUT(g, macro_page, kRecord);
  TARN_LAYOUT(g, macro_page, kNewMacro);
  TARN_LAYOUT(g, macro_page, kDeleteMacro);
  TARN_LAYOUT(g, macro_page, kInsertEvent);
  TARN_LAYOUT(g, macro_page, kDeleteEvent);
  TARN_LAYOUT(g, macro_page, kModifyEvent);
  TARN_LAYOUT(g, macro_page, kNoDelayCheck);
  TARN_LAYOUT(g, macro_page, kKeyChoice);
  TARN_LAYOUT(g, macro_page, kDelayChoice);
  TARN_LAYOUT(g, macro_page, kUpperPanel);
  TARN_LAYOUT(g, macro_page, kLowerPanel);
  TARN_LAYOUT(g, macro_page, kLoopEdit);
  TARN_LAYOUT(g, macro_page, kValueEdit);
  TARN_LAYOUT(g, macro_page, kOk);
  TARN_LAYOUT(g, macro_page, kMacroList);
  TARN_LAYOUT(g, macro_page, kEventList);
  TARN_LAYOUT(g, macro_page, kMacroListTitle);
  TARN_LAYOUT(g, macro_page, kEventListTitle);
  TARN_LAYOUT(g, macro_page, kNoDelayLabel);
  TARN_LAYOUT(g, macro_page, kKeyChoiceLabel);
  TARN_LAYOUT(g, macro_page, kDelayChoiceLabel);
  TARN_LAYOUT(g, macro_page, kLoopLabel);
  TARN_LAYOUT(g, macro_page, kHint);
  return g.ToJson();
}

ordered_json InfoBox() {
  Group g;
  TARN_LAYOUT(g, info_box, kSize);
  TARN_LAYOUT(g, info_box, kClose);
  TARN_LAYOUT(g, info_box, kOkAlone);
  TARN_LAYOUT(g, info_box, kOkWithCancel);
  TARN_LAYOUT(g, info_box, kCancel);
  TARN_LAYOUT(g, info_box, kTitle);
  TARN_LAYOUT(g, info_box, kMessage);
  return g.ToJson();
}

ordered_json ComboDialog() {
  Group g;
  TARN_LAYOUT(g, combo_dialog, kSize);
  TARN_LAYOUT(g, combo_dialog, kOk);
  TARN_LAYOUT(g, combo_dialog, kClose);
  TARN_LAYOUT(g, combo_dialog, kIndicators);
  TARN_LAYOUT(g, combo_dialog, kTitle);
  TARN_LAYOUT(g, combo_dialog, kTips);
  TARN_LAYOUT(g, combo_dialog, kKeyArea);
  return g.ToJson();
}

ordered_json MacroPicker() {
  Group g;
  TARN_LAYOUT(g, macro_picker, kSize);
  TARN_LAYOUT(g, macro_picker, kOk);
  TARN_LAYOUT(g, macro_picker, kClose);
  TARN_LAYOUT(g, macro_picker, kList);
  return g.ToJson();
}

ordered_json Progress() {
  Group g;
  TARN_LAYOUT(g, progress, kSize);
  TARN_LAYOUT(g, progress, kBar);
  TARN_LAYOUT(g, progress, kText);
  return g.ToJson();
}

ordered_json SkinFiles() {
  Group g;
  TARN_LAYOUT(g, skin_files, kSliderThumbSize);
  TARN_LAYOUT(g, skin_files, kEventIconSize);
  TARN_LAYOUT(g, skin_files, kMenuPictureSize);
  return g.ToJson();
}

#undef TARN_LAYOUT

}  // namespace

int LayoutCommand(const Args& args) {
  if (!args.empty()) return Usage("layout");
  const ordered_json out{{"main_window", MainWindow()},   {"button_page", ButtonPage()},
                         {"performance_page", PerformancePage()}, {"lighting_page", LightingPage()},
                         {"macro_page", MacroPage()},     {"info_box", InfoBox()},
                         {"combo_dialog", ComboDialog()}, {"macro_picker", MacroPicker()},
                         {"progress", Progress()},        {"skin_files", SkinFiles()}};
  std::cout << out.dump(2) << "\n";
  return 0;
}

}  // namespace tarnctl
