// tarnctl: the command-line tool over the program's core.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include "tools/tarnctl/commands.h"

namespace tarnctl {

std::optional<tarn::Bytes> ReadHostFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  tarn::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

bool WriteHostFile(const std::filesystem::path& path, tarn::ByteView bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) error = "cannot write " + path.string();
  return bool(out);
}

int Fail(const std::string& message) {
  std::cerr << "tarnctl: " << message << "\n";
  return 1;
}

int Usage(const std::string& usage) {
  std::cerr << "usage: tarnctl " << usage << "\n";
  return 2;
}

}  // namespace tarnctl

namespace {

struct Command {
  std::string_view name;
  int (*run)(const tarnctl::Args&);
  std::string_view help;
};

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
    {"layout", tarnctl::LayoutCommand, "layout"},
    {"apply", tarnctl::ApplyCommand, "apply PROFILE.cfg|PROFILE.json [--virtual]   (Windows)"},
    {"status", tarnctl::StatusCommand, "status [--virtual]   (Windows)"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    const std::string_view name = argv[1];
    for (const auto& command : kCommands)
      if (command.name == name) return command.run(tarnctl::Args(argv + 2, argv + argc));
  }
  std::cerr << "usage:\n";
  for (const auto& command : kCommands) std::cerr << "  tarnctl " << command.help << "\n";
  return 2;
}
