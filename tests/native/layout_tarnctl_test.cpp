// tarnctl layout: the rectangles it lists are the layout headers' constants, each of them non-empty, and
// at a display scale every length is the one the windows lay out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/scale.h"
#include "native/tarnctl_runner.h"

namespace {

using nlohmann::json;
namespace layout = tarn::layout;

json Layout(const std::string& options = "") {
  const auto run = tarn::testing::Tarnctl("layout" + options);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  return json::parse(run.out);  // throws, and fails the test, on anything but one JSON document
}

json Expected(const layout::Rect& r) { return {{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}}; }

TEST(TarnctlLayout, RectanglesAreTheHeaderConstants) {
  const json all = Layout();
  struct Case {
    const char* path;  // JSON pointer
    layout::Rect rect;
  };
  const Case cases[] = {
      {"/main_window/rects/apply", layout::main_window::kApply},
      {"/main_window/rects/pageTabs/3", layout::main_window::kPageTabs[3]},
      {"/main_window/rects/pageArea", layout::main_window::kPageArea},
      {"/button_page/rects/labels/6", layout::button_page::kLabels[6]},
      {"/performance_page/rects/sensitivityBoxes/7", layout::performance_page::kSensitivityBoxes[7]},
      {"/lighting_page/rects/swatch/25", layout::lighting_page::Swatch(25)},
      {"/lighting_page/rects/modes/3", layout::lighting_page::kModes[3]},
      {"/macro_page/rects/eventList", layout::macro_page::kEventList},
      {"/combo_dialog/rects/ok", layout::combo_dialog::kOk},
      {"/macro_picker/rects/list", layout::macro_picker::kList},
      {"/info_box/rects/okWithCancel", layout::info_box::kOkWithCancel},
  };
  for (const auto& c : cases) EXPECT_EQ(all.at(json::json_pointer(c.path)), Expected(c.rect)) << c.path;

  EXPECT_EQ(all["main_window"]["rects"]["pageTabs"].size(), std::size(layout::main_window::kPageTabs));
  EXPECT_EQ(all["lighting_page"]["rects"]["swatch"].size(), std::size_t(layout::lighting_page::kSwatchCount));
  EXPECT_EQ(all["main_window"]["sizes"]["size"], (json{{"width", 822}, {"height", 544}}));
  EXPECT_EQ(all["performance_page"]["numbers"]["speedClickRight"], layout::performance_page::kSpeedClickRight);
  // Row heights the scripts count rows by: the windows draw them, no rectangle holds them.
  EXPECT_EQ(all["button_page"]["numbers"]["menuItemHeight"], layout::button_page::kMenuItemHeight);
  EXPECT_EQ(all["macro_page"]["numbers"]["listRowHeight"], layout::macro_page::kListRowHeight);
  EXPECT_EQ(all["macro_picker"]["numbers"]["listRowHeight"], layout::macro_picker::kListRowHeight);
  EXPECT_EQ(all["main_window"]["outlines"]["profileTabs"][1].size(), std::size_t(layout::main_window::kProfileTabs[1].count));
}

TEST(TarnctlLayout, EveryRectangleIsNonEmpty) {
  const json all = Layout();
  int count = 0;
  const auto check = [&](const std::string& where, const json& r) {
    ++count;
    EXPECT_LT(r.at("left").get<int>(), r.at("right").get<int>()) << where;
    EXPECT_LT(r.at("top").get<int>(), r.at("bottom").get<int>()) << where;
  };
  for (const auto& [group, parts] : all.items()) {
    if (!parts.contains("rects")) continue;
    for (const auto& [name, value] : parts["rects"].items()) {
      if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) check(group + "." + name + "[" + std::to_string(i) + "]", value[i]);
      } else {
        check(group + "." + name, value);
      }
    }
  }
  EXPECT_GT(count, 100);
}

// A rectangle added to a layout header but not to the command would leave the scripts without it.
TEST(TarnctlLayout, ListsEveryConstantOfTheHeaders) {
  const json all = Layout();
  const std::regex opening(R"(^namespace ([\w:]+) \{)");
  const std::regex closing(R"(^\}\s*// namespace)");
  const std::regex constant(R"(constexpr (Rect|Size|Outline) (\w+)\s*[\[\{\(])");
  std::set<std::string> scanned, listed;
  for (const auto& [group, parts] : all.items()) listed.insert(group);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TARN_SOURCE_DIR) + "/src/core/layout")) {
    std::ifstream in(entry.path());
    std::string group, line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, opening)) {
        const std::string name = m[1];
        group = name == "tarn::layout" ? "" : name.substr(name.rfind(':') + 1);
      } else if (std::regex_search(line, closing)) {
        group.clear();
      } else if (!group.empty() && std::regex_search(line, m, constant)) {
        const std::string type = m[1], name = m[2];
        const std::string part = type == "Rect" ? "rects" : type == "Size" ? "sizes" : "outlines";
        std::string key = name[0] == 'k' ? name.substr(1) : name;
        key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
        scanned.insert(group);
        EXPECT_TRUE(all.contains(group) && all[group].contains(part) && all[group][part].contains(key))
            << entry.path().filename().string() << ": " << name << " is missing as " << group << "/" << part << "/" << key;
      }
    }
  }
  EXPECT_EQ(scanned, listed);  // the scan saw every window, so it is not blind
}

// Expected values worked out by hand, so that a wrong rounding shows and not only a value left unscaled.
TEST(TarnctlLayout, ScaledGeometry) {
  struct Case {
    int percent;
    const char* path;  // JSON pointer
    json expected;
  };
  const Case cases[] = {
      {150, "/main_window/sizes/size", {{"width", 1233}, {"height", 816}}},
      {200, "/main_window/sizes/size", {{"width", 1644}, {"height", 1088}}},
      {250, "/skin_files/sizes/sliderThumbSize", {{"width", 28}, {"height", 38}}},  // 27.5 x 37.5
      // 722, 507, 799, 542: 902.5, 633.75, 998.75, 677.5
      {125, "/main_window/rects/apply", {{"left", 903}, {"top", 634}, {"right", 999}, {"bottom", 678}}},
      {175, "/lighting_page/rects/swatch/25", {{"left", 245}, {"top", 277}, {"right", 303}, {"bottom", 334}}},
      // In the drawing's frame, left of the wheel: -151.5 rounds away from zero.
      {150, "/button_mouse/rects/sideButtons/0", {{"left", -152}, {"top", 57}, {"right", -135}, {"bottom", 123}}},
      {150, "/main_window/outlines/profileTabs/4/5", {{"x", 791}, {"y", 656}}},
      {150, "/button_mouse/outlines/mainButtons/0/0", {{"x", -2}, {"y", -300}}},
      {125, "/performance_page/numbers/speedClickLeft", 175},
      {175, "/macro_picker/numbers/listRowHeight", 28},
      {300, "/performance_page/numbers/speedMaximum", 20},  // a speed, not a length
  };
  std::map<int, json> layouts;
  for (const auto& c : cases) {
    if (!layouts.contains(c.percent)) layouts[c.percent] = Layout(" --scale " + std::to_string(c.percent));
    EXPECT_EQ(layouts[c.percent].at(json::json_pointer(c.path)), c.expected) << c.percent << " " << c.path;
  }
}

// Every length printed at a scale is the 100 % one through the windows' scaling: nothing is left out, and
// the output without the option is the one at 100 %.
TEST(TarnctlLayout, EveryLengthFollowsTheScale) {
  const auto plain = tarn::testing::Tarnctl("layout");
  EXPECT_EQ(tarn::testing::Tarnctl("layout --scale 100").out, plain.out);
  const json base = json::parse(plain.out);
  for (int percent : layout::kPictureScales) {
    const layout::Scale scale{percent};
    const json scaled = Layout(" --scale " + std::to_string(percent));
    const json flatBase = base.flatten(), flatScaled = scaled.flatten();
    ASSERT_EQ(flatScaled.size(), flatBase.size()) << percent;
    for (const auto& [path, value] : flatBase.items()) {
      const bool speed = path.ends_with("/speedMinimum") || path.ends_with("/speedMaximum");
      const int expected = speed ? value.get<int>() : scale(value.get<int>());
      EXPECT_EQ(flatScaled.value(path, json()), expected) << percent << " " << path;
    }
  }
}

TEST(TarnctlLayout, RefusesAnythingButAPictureScale) {
  struct Case {
    const char* args;
    bool namesTheScales;  // the value was the fault: the message lists what is taken
  };
  const Case cases[] = {
      {"--scale 110", true}, {"--scale 0", true},     {"--scale -150", true},       {"--scale 150.0", true},
      {"--scale 0150", true}, {"--scale big", true},  {"--scale", false},           {"--scale 150 --scale 200", false},
      {"--scale 150 main_window", false},             {"main_window", false},       {"--size 150", false},
  };
  for (const auto& c : cases) {
    const auto run = tarn::testing::Tarnctl(std::string("layout ") + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.out.find("usage: tarnctl layout [--scale PERCENT]"), std::string::npos) << c.args << ": " << run.out;
    EXPECT_EQ(run.out.find('{'), std::string::npos) << c.args << ": printed a layout";
    EXPECT_EQ(run.out.find("100, 125, 150, 175, 200, 250, 300") != std::string::npos, c.namesTheScales)
        << c.args << ": " << run.out;
  }
}

}  // namespace
