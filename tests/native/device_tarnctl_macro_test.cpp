// tarnctl macro encode: a stored record in, the mouse's block out.

#include <nlohmann/json.hpp>

#include "native/tarnctl_runner.h"
#include "shared/device_fixture.h"

namespace {

using tarn::testing::Tarnctl;
using tarn::testing::TarnctlFiles;
using ToolRun = tarn::testing::ToolResult;

using TarnctlMacro = TarnctlFiles;

TEST_F(TarnctlMacro, EncodePrintsTheUnitsAndTheWholeBlock) {
  // A record with id 1 and three events (a press, a 50 delay and a release), which the tool
  // reports as three units.
  Write(File("m.bin"), MacroBytes(1, {Press('A'), Delay(50), Release('A')}));
  const ToolRun run = Tarnctl("macro encode " + File("m.bin"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["units"], 3);
  // The block is 1024 hex digits: a twelve-digit start, then zeros to the end.
  EXPECT_EQ(json["block"], "000106048104" + std::string(1024 - 12, '0'));
}

TEST_F(TarnctlMacro, RecordsThatCannotBeReadAreRefused) {
  tarn::Bytes cut = MacroBytes(1, {Press('A'), Release('A')});
  // Cutting four bytes leaves too little room for the two events, as the message checked below
  // says.
  cut.resize(cut.size() - 4);
  Write(File("cut.bin"), cut);
  Write(File("tiny.bin"), tarn::Bytes(20, 0));
  // Each unreadable input (cut, too small or absent) ends with exit code 1 and a message that
  // starts with the tool's name.
  for (const char* name : {"cut.bin", "tiny.bin", "missing.bin"}) {
    const ToolRun run = Tarnctl("macro encode " + File(name));
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.out.find("tarnctl: "), std::string::npos) << name;
  }
  EXPECT_NE(Tarnctl("macro encode " + File("cut.bin")).out.find("2 events do not fit into 68 bytes"), std::string::npos);
  // A missing subcommand or a missing file argument is a usage error with exit code 2, apart from
  // the 1 for unreadable input.
  EXPECT_EQ(Tarnctl("macro").exitCode, 2);
  EXPECT_EQ(Tarnctl("macro encode").exitCode, 2);
}

}  // namespace
