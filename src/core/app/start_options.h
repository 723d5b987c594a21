#pragma once
// How the program was started. "/tray" is the start at logon: the program starts as usual but keeps its
// window hidden in the tray, and a second start with it ends quietly. "/restart=PID /page=N /profile=K" is
// the program starting itself again after a change of language: it waits for copy PID to end, then shows
// page N (1 to 4) with Profile K (1 to 5). Every other word of the command line is ignored, as before.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

struct StartOptions {
  bool tray = false;
  std::uint32_t restartAfter = 0;  // the process id of the copy that started this one, or 0
  int page = 0;                    // 1 to 4, or 0 for the usual first page
  int profile = 0;                 // 1 to 5, or 0 for the saved current Profile
};

// Reads a Windows command line (the part after the program's name): "/tray" or "-tray" in any letter case,
// as a word of its own, quoted or not.
StartOptions ParseStartOptions(std::u16string_view commandLine);

// The switches that start the program again as `options` say (its restart, its page and Profile, the tray),
// written as ParseStartOptions reads them.
std::u16string RestartSwitches(const StartOptions& options);

// What a start does while a copy of the program runs already (one copy per machine: two would share one
// mouse and one settings store, and overwrite each other's settings).
enum class SecondStart {
  EndQuietly,     // the start at logon: the running copy stays as it is, nothing is said
  WakeFirst,      // the running copy is this user's: its window comes to the front
  TellOtherUser,  // it runs for another user of the machine: said, then this start ends
};
SecondStart DecideSecondStart(const StartOptions& options, bool firstInThisSession);

}  // namespace tarn
