// tarnctl language, markup and profile new --language, run as a user runs them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/i18n/language_table.h"
#include "native/tarnctl_runner.h"

namespace {

using tarn::testing::ToolResult;
// Runs the tarnctl tool with the given argument string and returns its exit code and output.
ToolResult Tool(const std::string& args) { return tarn::testing::Tarnctl(args); }

// The English language file shipped in the source tree.
const std::string kLanguageFile = std::string(TARN_SOURCE_DIR) + "/lang/language.xml";

// The output is a JSON object whose keys must follow kLanguageKeys one by one. ordered_json keeps
// the printed order, so the comparison sees the tool's order. A missing file exits with 1, and a
// missing argument with 2.
TEST(TarnctlLanguage, PrintsEveryKeyInLoadOrder) {
  const ToolResult run = Tool("language " + kLanguageFile);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(json.size(), tarn::kLanguageKeyCount);
  std::size_t i = 0;
  for (const auto& [key, text] : json.items()) EXPECT_EQ(key, tarn::kLanguageKeys[i++]);
  EXPECT_EQ(json["str_ok"], "OK");
  EXPECT_EQ(json["str_more"], "More\xE2\x80\xA6");
  EXPECT_EQ(Tool("language /nonexistent/language.xml").exitCode, 1);
  EXPECT_EQ(Tool("language").exitCode, 2);
}

TEST(TarnctlMarkup, PrintsTheElementIndex) {
  const auto path = std::filesystem::temp_directory_path() / ("tarnctl-markup-" + std::to_string(getpid()) + ".xml");
  std::ofstream(path) << "<a><b></a>";
  const ToolResult run = Tool("markup " + path.string());
  // Removed before the assertions, so the file is gone even when one of them ends the test early.
  std::filesystem::remove(path);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["wellFormed"], false);
  // The mismatched end tag ends a and leaves b open. So a covers all 10 characters, while b, which
  // is never ended, covers only its own 3-character start tag.
  EXPECT_EQ(json["diagnostic"], "UTF-8 length 10 to 10 wide chars End tag 'a' at offset 6 does not match start tag 'b' at offset 3");
  const auto expected = nlohmann::json::parse(R"([
    {"name": "a", "start": 0, "length": 10, "depth": 0, "ended": true},
    {"name": "b", "start": 3, "length": 3, "depth": 1, "ended": false}])");
  EXPECT_EQ(json["elements"], expected);
}

// A profile made with --language takes its button labels from that file. A language path that does
// not exist makes profile new exit with 1.
TEST(TarnctlProfileLanguage, LabelsComeFromTheLanguageFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("tarnctl-lang-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "p.cfg").string();
  ASSERT_EQ(Tool("profile new " + out + " --language " + kLanguageFile).exitCode, 0);
  const ToolResult shown = Tool("profile show " + out);
  const auto json = nlohmann::json::parse(shown.out);
  EXPECT_EQ(json["buttons"][0]["label"], "Left click");
  EXPECT_EQ(json["buttons"][1]["label"], "Right click");
  EXPECT_EQ(Tool("profile new " + out + " --language " + (dir / "none.xml").string()).exitCode, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
