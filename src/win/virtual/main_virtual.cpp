// TarnConfigVirtual.exe: the program with the virtual mouse behind its driver and presence, and a pipe
// through which scripts drive that mouse (vmouse.exe). TARN_VIRTUAL_UNPLUGGED=1 starts with the mouse
// unplugged, TARN_VIRTUAL_NO_DRIVER=1 with its driver missing.

#include <windows.h>

#include "virtual_mouse/virtual_mouse.h"
#include "win/app/application.h"
#include "win/platform/win_clock.h"
#include "win/platform/win_semaphores.h"
#include "win/platform/win_text.h"
#include "win/virtual/virtual_control.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  tarn::Win32Clock clock;
  tarn::Win32Semaphores semaphores;
  tarn::VirtualMouse mouse(clock, semaphores);
  // The system tick is too coarse to judge the mouse's pacing by.
  mouse.SetCheckPacing(false);
  wchar_t unplugged[4] = {};
  if (GetEnvironmentVariableW(L"TARN_VIRTUAL_UNPLUGGED", unplugged, 4) == 1 && unplugged[0] == L'1') mouse.Unplug();
  wchar_t noDriver[4] = {};
  if (GetEnvironmentVariableW(L"TARN_VIRTUAL_NO_DRIVER", noDriver, 4) == 1 && noDriver[0] == L'1')
    mouse.SetDriverInstalled(false);

  tarn::win::VirtualControl control(mouse);
  control.Start();
  tarn::win::DevicePorts ports{mouse, semaphores, mouse, [&control](HWND window) { control.SetDeviceWindow(window); },
                               [&control](std::uint32_t elapsed, std::uint32_t paused, std::uint32_t closing) {
                                 control.SetLastApply(elapsed, paused, closing);
                               },
                               [&control](std::uint32_t elapsed) { control.SetLastReopen(elapsed); }};
  int result = 0;
  {
    tarn::win::CHalmMouseApp app(ports, tarn::ParseStartOptions(tarn::FromWide(commandLine)));
    result = app.Run();
  }
  control.Stop();
  return result;
}
