#include "win/app/launch.h"

namespace tarn::win {

int Launch(const LaunchPorts& ports) {
  if (HWND running = ports.runningCopy(0)) {
    ports.wake(running);
    return 0;
  }
  // Only an administrator's filtered token gains by the task: a standard user has no task (it is for
  // administrators) and an elevated start asks nothing anyway.
  if (ports.filteredAdministrator() && ports.runStartTask()) {
    // The task starts the program into the tray; the user asked for its window.
    if (HWND started = ports.runningCopy(kTaskStartWaitMs)) {
      ports.wake(started);
      return 0;
    }
  }
  return ports.startProgram() ? 0 : 1;
}

}  // namespace tarn::win
