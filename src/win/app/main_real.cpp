// TarnConfig.exe: the program with the real driver, semaphores and USB presence. Its one command-line
// switch, /tray, is the start at logon (the installer's scheduled task).

#include <windows.h>

#include "win/app/application.h"
#include "win/platform/win_driver.h"
#include "win/platform/win_presence.h"
#include "win/platform/win_semaphores.h"
#include "win/platform/win_text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  tarn::Win32Driver driver;
  tarn::Win32Semaphores semaphores;
  tarn::Win32Presence presence;
  tarn::win::DevicePorts ports{driver, semaphores, presence, nullptr, nullptr, nullptr};
  tarn::win::CHalmMouseApp app(ports, tarn::ParseStartOptions(tarn::FromWide(commandLine)));
  return app.Run();
}
