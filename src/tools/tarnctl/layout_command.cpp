// tarnctl layout: every rectangle of the windows' layout tables, so that scripts click where the windows
// really put their controls instead of keeping copies of the numbers. With --scale the geometry is the one
// a window shows at that display scale, scaled by the windows' own function.

#include <cctype>
#include <cstddef>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/layout/button_mouse.h"
#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/scale.h"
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

// One window's (or one picture folder's) geometry at one scale, each kind of value under its own name.
class Group {
 public:
  explicit Group(layout::Scale scale) : scale_(scale) {}

  void Add(std::string_view constant, const layout::Rect& r) { rects_[Key(constant)] = Json(r); }
  void Add(std::string_view constant, const layout::Size& s) { sizes_[Key(constant)] = Json(s); }
  // A number is a length in pixels (a click span, a row height).
  void Add(std::string_view constant, int length) { numbers_[Key(constant)] = scale_(length); }
  void Add(std::string_view constant, const layout::button_mouse::Outline& o) { outlines_[Key(constant)] = Json(o); }
  template <class Value, std::size_t N>
  void Add(std::string_view constant, const Value (&values)[N]) {
    ordered_json list = ordered_json::array();
    for (const Value& value : values) list.push_back(Json(value));
    Part<Value>()[Key(constant)] = list;
  }
  // Constants named in one comma-separated list, in its order.
  template <class... Values>
  void AddAll(std::string_view names, const Values&... values) {
    (Add(NextName(names), values), ...);
  }
  // Numbers that are no lengths (the speed bar's range): the same at every scale.
  template <class... Values>
  void AddValues(std::string_view names, const Values&... values) {
    ((numbers_[Key(NextName(names))] = values), ...);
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
  static std::string_view NextName(std::string_view& names) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    return name.substr(name.find_first_not_of(" \n"));
  }

  ordered_json Json(const layout::Rect& r) const {
    const layout::Rect s = scale_(r);
    return {{"left", s.left}, {"top", s.top}, {"right", s.right}, {"bottom", s.bottom}};
  }
  ordered_json Json(const layout::Size& size) const {
    const layout::Size s = scale_(size);
    return {{"width", s.width}, {"height", s.height}};
  }
  template <class Outline>
  ordered_json Json(const Outline& outline) const {
    ordered_json points = ordered_json::array();
    for (int i = 0; i < outline.count; ++i) {
      const layout::Point p = scale_(outline.points[i]);
      points.push_back({{"x", p.x}, {"y", p.y}});
    }
    return points;
  }

  template <class Value>
  ordered_json& Part() {
    if constexpr (std::is_same_v<Value, layout::Rect>) return rects_;
    else return outlines_;
  }

  layout::Scale scale_;
  ordered_json sizes_ = ordered_json::object(), rects_ = ordered_json::object(),
               outlines_ = ordered_json::object(), numbers_ = ordered_json::object();
};

// One window's geometry at `scale`, as `fill` adds it.
template <class Fill>
ordered_json Window(layout::Scale scale, Fill fill) {
  Group g(scale);
  fill(g);
  return g.ToJson();
}

// The picture scale spelt as `text` ("150"); nothing for any other text.
std::optional<layout::Scale> PictureScale(std::string_view text) {
  for (int percent : layout::kPictureScales)
    if (text == std::to_string(percent)) return layout::Scale{percent};
  return std::nullopt;
}

std::string PictureScaleList() {
  std::string list;
  for (int percent : layout::kPictureScales) list += (list.empty() ? "" : ", ") + std::to_string(percent);
  return list;
}

}  // namespace

// The constants' own names become their keys, so the output and the headers cannot drift apart in spelling.
#define TARN_LAYOUT(group, ...) group.AddAll(#__VA_ARGS__, __VA_ARGS__)
#define TARN_LAYOUT_VALUES(group, ...) group.AddValues(#__VA_ARGS__, __VA_ARGS__)

int LayoutCommand(const Args& args) {
  constexpr const char* kUsage = "layout [--scale PERCENT]";
  layout::Scale scale = layout::kUnscaled;
  if (args.size() == 2 && args[0] == "--scale") {
    const std::optional<layout::Scale> chosen = PictureScale(args[1]);
    if (!chosen) {
      std::cerr << "tarnctl: --scale " << args[1] << ": the windows are laid out at " << PictureScaleList()
                << " percent only\n";
      return Usage(kUsage);
    }
    scale = *chosen;
  } else if (!args.empty()) {
    return Usage(kUsage);
  }

  ordered_json out = ordered_json::object();
  out["main_window"] = Window(scale, [](Group& g) {
    using namespace layout::main_window;
    TARN_LAYOUT(g, kSize, kMinimise, kClose, kAutoSwitchBox, kProgramButton, kApply, kReset, kPageTabs, kNameEdit,
                kVersionLabel, kAutoSwitchLabel, kProfileNameLabel, kPageArea, kMacroPageArea, kUnderEveryPage,
                kProfileTabs, kMakerName, kProductName, kTagline, kTabStrip, kProfileBar);
  });
  out["tray_menu"] = Window(scale, [](Group& g) {
    using namespace layout::tray_menu;
    TARN_LAYOUT(g, kItemSize);
  });
  out["button_page"] = Window(scale, [](Group& g) {
    using namespace layout::button_page;
    TARN_LAYOUT(g, kSize, kLabels, kHotSpots, kLabelGroup, kMenuItemHeight);
  });
  // The mouse drawn under the button page's hot spots, in the drawing's own frame (button_mouse.h).
  out["button_mouse"] = Window(scale, [](Group& g) {
    using namespace layout::button_mouse;
    TARN_LAYOUT(g, kBody, kMainButtons, kWheelSlot, kWheel, kSideButtons, kSensitivityButton);
  });
  out["performance_page"] = Window(scale, [](Group& g) {
    using namespace layout::performance_page;
    TARN_LAYOUT(g, kSize, kSensitivityBoxes, kRates, kPrecisionBox, kSpeedSlider, kDpiTitle, kSpeedTitle,
                kPrecisionLabel, kRateTitle, kGroups, kSensitivityRail);
    // Where a click on the speed bar means the lowest and the highest speed.
    TARN_LAYOUT(g, kSpeedClickLeft, kSpeedClickRight);
    TARN_LAYOUT_VALUES(g, kSpeedMinimum, kSpeedMaximum);
  });
  out["lighting_page"] = Window(scale, [](Group& g) {
    using namespace layout::lighting_page;
    TARN_LAYOUT(g, kSize, kPresetChoice, kCustomChoice);
    g.AddIndexed("Swatch", kSwatchCount, &Swatch);
    TARN_LAYOUT(g, kColourBox, kSliders, kColourEdits, kSpectrum, kModes, kBrightnessEdit, kBrightnessUp,
                kBrightnessDown, kSpeedEdit, kSpeedUp, kSpeedDown, kSliderClickLeft, kSliderClickRight, kPresetTitle,
                kCustomTitle, kModeTitle, kModeLabels, kBrightnessLabel, kSpeedLabel, kGroups);
  });
  out["macro_page"] = Window(scale, [](Group& g) {
    using namespace layout::macro_page;
    TARN_LAYOUT(g, kSize, kRecord, kNewMacro, kDeleteMacro, kInsertEvent, kDeleteEvent, kModifyEvent, kNoDelayCheck,
                kKeyChoice, kDelayChoice, kUpperPanel, kLowerPanel, kLoopEdit, kValueEdit, kOk, kMacroList, kEventList,
                kMacroListTitle, kEventListTitle, kNoDelayLabel, kKeyChoiceLabel, kDelayChoiceLabel, kLoopLabel, kHint,
                kGroups, kListRowHeight);
  });
  out["info_box"] = Window(scale, [](Group& g) {
    using namespace layout::info_box;
    TARN_LAYOUT(g, kSize, kClose, kOkAlone, kOkWithCancel, kCancel, kTitle, kMessage);
  });
  out["combo_dialog"] = Window(scale, [](Group& g) {
    using namespace layout::combo_dialog;
    TARN_LAYOUT(g, kSize, kOk, kClose, kIndicators, kTitle, kTips, kKeyArea, kPlus);
  });
  out["macro_picker"] = Window(scale, [](Group& g) {
    using namespace layout::macro_picker;
    TARN_LAYOUT(g, kSize, kOk, kClose, kList, kTitle, kListRowHeight);
  });
  out["progress"] = Window(scale, [](Group& g) {
    using namespace layout::progress;
    TARN_LAYOUT(g, kSize, kBar, kText);
  });
  out["skin_files"] = Window(scale, [](Group& g) {
    using namespace layout::skin_files;
    TARN_LAYOUT(g, kSliderThumbSize, kEventIconSize, kMenuPictureSize);
  });
  std::cout << out.dump(2) << "\n";
  return 0;
}

#undef TARN_LAYOUT
#undef TARN_LAYOUT_VALUES

}  // namespace tarnctl
