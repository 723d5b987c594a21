#pragma once
// tarnctl apply, portable: the order in which it touches things and what each way it ends means, over the
// ports it is given. The Windows command gives it the real ones (or the virtual mouse); the tests fakes.

#include <functional>
#include <iosfwd>
#include <string>

#include "core/app/session.h"

namespace tarn {
class CodePagePort;
class VirtualMouse;
class WriteLockPort;
}  // namespace tarn

namespace tarnctl {

// Exit codes of apply beside 0 (written into the mouse and saved), 1 (refused input) and 2 (wrong usage).
inline constexpr int kApplyNotAdministrator = 3;
inline constexpr int kApplyWriteLockBusy = 4;  // another writer held the lock for the whole wait, or no lock
inline constexpr int kApplyMouseAbsent = 5;
inline constexpr int kApplyDriverUnavailable = 6;
inline constexpr int kApplyRefused = 7;  // the mouse did not take the button table
inline constexpr int kApplyNotSaved = 8;  // the mouse took the settings; the Profile table or file was not saved

inline constexpr const char* kApplyUsage =
    "apply PROFILE.cfg|PROFILE.json [--virtual]   (Windows, as administrator)\n"
    "      exit code: 0 written and saved, 1 unreadable file, 2 wrong usage, 3 not run as administrator,\n"
    "      4 another writer held the write lock for 30 s (or it cannot be made), 5 no mouse, 6 no driver,\n"
    "      7 the mouse refused the settings, 8 written but not saved";

inline constexpr const char* kNotPlugged = "the mouse is not plugged in (no USB device VID_5D1B&PID_7203)";
inline constexpr const char* kNoDriver = "the mouse's driver cannot be opened (is the driver installed?)";

struct ApplyPorts {
  // The program's model is built over these. Their write lock stays empty: apply holds `writeLock` itself,
  // from before it opens the driver until after it closed it, which covers its write.
  tarn::SessionPorts session;
  tarn::WriteLockPort& writeLock;
  tarn::CodePagePort& codePages;
  // Asked first: only an administrator may write where the program keeps its settings.
  std::function<bool()> runsAsAdministrator;
  // The program's folder (tarnctl.exe lives in it), ending with a backslash.
  std::u16string appDirectory;
  // The virtual mouse behind the driver, whose state is printed; none for the real mouse.
  const tarn::VirtualMouse* mouse = nullptr;
};

// Writes the profile file or document `file` into the mouse as Apply does; the result as JSON on `out`,
// reasons on `err`. Returns the exit code.
int RunApply(const std::string& file, ApplyPorts& ports, std::ostream& out, std::ostream& err);

}  // namespace tarnctl
