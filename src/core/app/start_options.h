#pragma once
// How the program was started. It takes one switch, "/tray" (the start at logon): the program starts as
// usual but keeps its window hidden in the tray, and a second start with it ends quietly. Every other word
// of the command line is ignored, as before.

#include <string>
#include <string_view>

namespace tarn {

struct StartOptions {
  bool tray = false;
};

// Reads a Windows command line (the part after the program's name): "/tray" or "-tray" in any letter case,
// as a word of its own, quoted or not.
StartOptions ParseStartOptions(std::u16string_view commandLine);

}  // namespace tarn
