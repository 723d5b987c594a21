// tarnctl as a user runs it: a real process, its output and exit code.

#include <nlohmann/json.hpp>

#include "core/settings/settings_model.h"
#include "native/tarnctl_runner.h"

namespace {

using TarnctlProfile = tarn::testing::TarnctlFiles;
using ToolRun = tarn::testing::ToolResult;
using tarn::testing::Tarnctl;

// Creates a profile through the real tool with a UTF-8 name (é as its two bytes), then reads it
// back with profile show, whose JSON must hold that name unchanged and the defaults checked below.
TEST_F(TarnctlProfile, NewWritesFactoryFileThatShowReads) {
  ASSERT_EQ(Tarnctl("profile new " + File("p.cfg") + " --name 'Gaming \xc3\xa9'").exitCode, 0);
  const tarn::Bytes image = Read(File("p.cfg"));
  // The raw checks go by fixed offsets, so the image must have exactly this size and end in a zero
  // byte, which show reports as trailingByte.
  ASSERT_EQ(image.size(), 22585u);
  EXPECT_EQ(image.back(), 0);
  EXPECT_EQ(tarn::ReadU32(image, 0), 0x8080BABAu);
  EXPECT_EQ(tarn::ReadU32(image, 4 + 3144 * 3), 16u);

  const ToolRun shown = Tarnctl("profile show " + File("p.cfg"));
  ASSERT_EQ(shown.exitCode, 0) << shown.out;
  const auto json = nlohmann::json::parse(shown.out);
  EXPECT_EQ(json["modelTag"], 0x8080BABAu);
  EXPECT_EQ(json["profileName"], "Gaming \xc3\xa9");
  EXPECT_EQ(json["dpiLevels"], nlohmann::json::array({500, 1000, 2000}));
  EXPECT_EQ(json["buttons"].size(), 7u);
  EXPECT_EQ(json["buttons"][6]["kind"], 22);
  EXPECT_EQ(json["ledCustomColor"], 255);
  EXPECT_EQ(json["trailingByte"], 0);
}

// Each damaged file must fail with exit code 1 and name its fault on stdout; a missing or unknown
// subcommand gives 2.
TEST_F(TarnctlProfile, ShowRefusesDamagedInput) {
  tarn::SettingsModel model;
  model.modelTag = tarn::kModelTag;
  tarn::Bytes good = tarn::EncodeSettingsModel(model);
  // One extra byte, 9, after the encoded model, which show reports as trailingByte.
  good.push_back(9);
  tarn::Bytes wrongTag = good;
  // Zeroing the first byte turns the reported tag into 0x8080BA00, so byte 0 is the tag's low
  // byte.
  wrongTag[0] = 0;
  tarn::Bytes shortFile(good.begin(), good.begin() + 1000);

  Write(File("wrong.cfg"), wrongTag);
  Write(File("short.cfg"), shortFile);
  Write(File("empty.cfg"), {});
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"profile show " + File("wrong.cfg"), "tag 0x8080BA00"},
      {"profile show " + File("short.cfg"), "1000 bytes"},
      {"profile show " + File("empty.cfg"), "0 bytes"},
      {"profile show " + File("missing.cfg"), "cannot open"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tarnctl(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  EXPECT_EQ(Tarnctl("profile").exitCode, 2);
  EXPECT_EQ(Tarnctl("nonsense").exitCode, 2);

  Write(File("good.cfg"), good);
  const ToolRun shown = Tarnctl("profile show " + File("good.cfg"));
  ASSERT_EQ(shown.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(shown.out)["trailingByte"], 9);
}

}  // namespace
