// tarnctl layout: the rectangles it lists are the layout headers' constants, each of them non-empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "native/tarnctl_runner.h"

namespace {

using nlohmann::json;
namespace layout = tarn::layout;

json Layout() {
  const auto run = tarn::testing::Tarnctl("layout");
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

TEST(TarnctlLayout, TakesNoArguments) { EXPECT_EQ(tarn::testing::Tarnctl("layout main_window").exitCode, 2); }

}  // namespace
