// tarnctl traffic: the exact device requests a Profile produces, with its macros from the table and the
// macro folder.

#include <nlohmann/json.hpp>

#include "core/macros/macro_record.h"
#include "core/settings/settings_model.h"
#include "native/tarnctl_runner.h"

namespace {

using tarn::testing::Tarnctl;
using TarnctlTraffic = tarn::testing::TarnctlFiles;

TEST_F(TarnctlTraffic, FactoryProfile) {
  // A freshly created profile with no table and no macro folder is the baseline for the exact
  // values below.
  ASSERT_EQ(Tarnctl("profile new " + File("p.cfg")).exitCode, 0);
  const auto run = Tarnctl("traffic " + File("p.cfg"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["ok"], true);
  EXPECT_EQ(json["violations"].size(), 0u);
  // Both the configuration info and the profile are reported as saved.
  EXPECT_EQ(json["saved"], (nlohmann::json{{"configInfo", true}, {"profile", true}}));
  const auto& mouse = json["mouse"];
  // Sixteen button entries, compared as exact numbers.
  EXPECT_EQ(mouse["buttons"], nlohmann::json::array({0x00F00001, 0x00F10001, 0x00F20001, 0x00030007, 0x00F30001,
                                                     0x00F40001, 0, 0, 0, 0, 0, 0, 0, 0, 0x00010004, 0x00020004}));
  EXPECT_EQ(mouse["color"], "0c0100ff00000000");
  EXPECT_EQ(mouse["mode"], "0d01020a02000000");
  EXPECT_EQ(mouse["sensitivity"], "02040880808080800204088080808080");
  EXPECT_EQ(mouse["rate"], 1);
  EXPECT_EQ(mouse["slots"].size(), 0u);

  const auto& requests = json["requests"];
  ASSERT_EQ(requests.size(), 8u);  // button table and its two pieces, colour, mode, sensitivity and its data, rate
  EXPECT_EQ(requests[0]["type"], 8);
  EXPECT_EQ(requests[0]["code"], 0x22240C);
  // Hex uses two digits per byte, so 360 digits hold the 180 bytes.
  EXPECT_EQ(requests[0]["hex"].get<std::string>().size(), 360u) << "the whole 180-byte request";
  // Hex digits 64 to 79 are bytes 32 to 39 of the first request.
  EXPECT_EQ(requests[0]["hex"].get<std::string>().substr(64, 16), "1201004000000000");
  EXPECT_EQ(requests[1]["t"].get<int>() - requests[0]["t"].get<int>(), 30) << "10 ms, then 20 ms before the first piece";
}

TEST_F(TarnctlTraffic, MacrosFromTheTableAndFolder) {
  ASSERT_EQ(Tarnctl("profile new " + File("p.cfg")).exitCode, 0);
  tarn::Bytes profile = Read(File("p.cfg"));
  auto model = tarn::DecodeSettingsModel(profile);
  // Button 4 of the model gets kind 6; entry 2 of the table below pairs a macro id with the same
  // index 4.
  model.buttons[4].kind = 6;
  profile = tarn::EncodeSettingsModel(model);
  profile.push_back(0);
  Write(File("p.cfg"), profile);

  tarn::ProfileTable table;
  // Entry 2 is marked current, and its id at index 4 is the one the macro file below carries.
  table.entries[2].isCurrent = 1;
  table.entries[2].macroIds[4] = 0x00ABCDEF;
  Write(File("table.bin"), tarn::EncodeProfileTable(table));
  std::filesystem::create_directories(File("macros"));
  tarn::MacroRecord record;
  // The record's id equals the table's id, and the file is named by that id in eight lower-case
  // hex digits.
  record.macroId = 0x00ABCDEF;
  record.recordSize = 68;
  record.name = u"One key";
  record.events = {tarn::MacroEvent::Of(tarn::MacroEventKind::KeyPress, 0x41)};
  Write(File("macros/00abcdef"), tarn::EncodeMacroRecord(record));

  const auto run = Tarnctl("traffic " + File("p.cfg") + " --table " + File("table.bin") + " --macros " + File("macros"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  // After the change, the mouse's button entry 5 differs from the factory value, and slot 1 holds
  // the macro.
  EXPECT_EQ(json["mouse"]["buttons"][5], 0x02010009);
  ASSERT_TRUE(json["mouse"]["slots"].contains("1"));
  EXPECT_EQ(json["mouse"]["slots"]["1"].get<std::string>().substr(0, 8), "00010104");
  // The slot is 1024 hex digits, the same size as the block that macro encode prints.
  EXPECT_EQ(json["mouse"]["slots"]["1"].get<std::string>().size(), 1024u);

  struct Case {
    std::string args;
    int exitCode;
  };
  // A missing profile, a 100-byte table and a profile of filler bytes each exit with 1; a bare
  // traffic without a file exits with 2.
  Write(File("short.bin"), tarn::Bytes(100, 0));
  Write(File("bad.cfg"), tarn::Bytes(22585, 0x11));
  for (const Case& c : {Case{"traffic " + File("missing.cfg"), 1}, Case{"traffic " + File("p.cfg") + " --table " + File("short.bin"), 1},
                        Case{"traffic " + File("bad.cfg"), 1}, Case{"traffic", 2}})
    EXPECT_EQ(Tarnctl(c.args).exitCode, c.exitCode) << c.args;
}

}  // namespace
