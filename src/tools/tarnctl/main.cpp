// tarnctl: the command-line tool over the program's core.

#include <iostream>
#include <string_view>

#include "tools/tarnctl/apply_run.h"
#include "tools/tarnctl/commands.h"

namespace {

// One row of the command table: the name matched against the first argument, the function given
// the remaining arguments, and the help line printed after "tarnctl".
struct Command {
  std::string_view name;
  int (*run)(const tarnctl::Args&);
  std::string_view help;
};

// The order of the rows is the order of the help listing. Continuation lines inside profile's help
// carry their own "tarnctl" prefix so they line up.
constexpr Command kCommands[] = {
    {"profile", tarnctl::ProfileCommand,
     "profile new OUT.cfg [--name NAME] [--language FILE.xml] | profile show FILE.cfg\n"
     "  tarnctl profile export PROFILE.cfg [--table CONFIGINFO.bin] [--profile K] [--macros DIR]\n"
     "  tarnctl profile import PROFILE.json OUT.cfg [--table CONFIGINFO.bin] [--profile K] [--macros DIR] "
     "[--language FILE.xml]"},
    {"language", tarnctl::LanguageCommand, "language FILE.xml"},
    {"markup", tarnctl::MarkupCommand, "markup FILE"},
    {"menu", tarnctl::MenuCommand, "menu A|B|C [--language FILE.xml] [--macros DIR]"},
    {"traffic", tarnctl::TrafficCommand, "traffic PROFILE.cfg [--table CONFIGINFO.bin] [--macros DIR]"},
    {"macro", tarnctl::MacroCommand, "macro encode RECORD.bin"},
    {"layout", tarnctl::LayoutCommand, "layout [--scale PERCENT]"},
    {"apply", tarnctl::ApplyCommand, tarnctl::kApplyUsage},
    {"status", tarnctl::StatusCommand, "status [--virtual]   (Windows)"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    const std::string_view name = argv[1];
    for (const auto& command : kCommands)
      if (command.name == name) return command.run(tarnctl::Args(argv + 2, argv + argc));
  }
  // No command name or an unknown one prints every command's help and returns 2, the wrong-usage
  // code.
  std::cerr << "usage:\n";
  for (const auto& command : kCommands) std::cerr << "  tarnctl " << command.help << "\n";
  return 2;
}
