// tarnctl menu: the function menu's items from the language file and the macro folder, cut as the item
// array holds them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/macros/macro_store.h"
#include "native/tarnctl_runner.h"

namespace {

TEST(TarnctlMenu, ItemsFromLanguageAndMacroFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("tarnctl-menu-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  tarn::EventListModel list;
  list.rows.push_back(tarn::MakeKeyRow(tarn::kEventListPress, 0x41));
  const auto record = tarn::EncodeMacroRecord(*tarn::MacroStore::BuildMacroRecord(list, u"1", {u"Greeting", 0xABCDEF}));
  std::ofstream(dir / "00abcdef", std::ios::binary).write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
  std::ofstream(dir / "notes.txt") << "not a macro";

  const auto run = tarn::testing::Tarnctl("menu B --language " + std::string(TARN_SOURCE_DIR) +
                                          "/lang/language.xml --macros " + dir.string());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto items = nlohmann::json::parse(run.out);
  ASSERT_EQ(items.size(), 48u);  // 46, the macro item and its one child
  EXPECT_EQ(items[0], (nlohmann::json{{"parent", 255}, {"id", 11}, {"text", "Scroll up"}}));
  EXPECT_EQ(items[2]["id"], 6);
  EXPECT_EQ(items[9], (nlohmann::json{{"parent", 2}, {"id", 1}, {"text", "Greeting"}}));

  const auto plain = tarn::testing::Tarnctl("menu A");
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(plain.out).size(), 45u);
  EXPECT_EQ(tarn::testing::Tarnctl("menu D").exitCode, 2);
  EXPECT_EQ(tarn::testing::Tarnctl("menu A --macros /nonexistent/folder").exitCode, 1);
}

// The texts are printed as the item array holds them: the menu shows at most 39 units of a text.
TEST(TarnctlMenu, TextsAreCutAsTheItemArrayHoldsThem) {
  const auto path = std::filesystem::temp_directory_path() / ("tarnctl-menu-long-" + std::to_string(getpid()) + ".xml");
  const std::string longText(60, 'x');
  // 38 units, then a character of two units that the 39th cuts in half.
  const std::string cutPair = std::string(38, 'y') + "\xF0\x9F\x98\x80";
  std::ofstream(path) << "<language><config><str_scrollup>" << longText << "</str_scrollup><str_combokey>" << cutPair
                      << "</str_combokey></config></language>";
  const auto run = tarn::testing::Tarnctl("menu B --language " + path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto items = nlohmann::json::parse(run.out);
  ASSERT_GT(items.size(), 2u);
  EXPECT_EQ(items[0]["text"], std::string(39, 'x'));
  EXPECT_EQ(items[1]["text"], std::string(38, 'y') + "\xEF\xBF\xBD") << "half a pair, shown as U+FFFD";
}

}  // namespace
