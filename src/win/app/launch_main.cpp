// TarnLaunch.exe: what the Start-menu shortcut opens, with the user's own rights, so that opening the
// program asks for an administrator's rights only where that buys something:
//  - a copy runs in this session (in the tray, or shown): it is woken, as a second start would wake it, and
//    no prompt shows;
//  - none runs, the user is an administrator under UAC and the installer's start at logon is set up: that
//    task starts the program (it runs with the highest rights without asking), and its window is woken;
//  - otherwise TarnConfig.exe is started through the shell, which asks for the rights once (a standard user
//    for an administrator's password; a copy of another user then tells so itself).
// A launcher rather than the program starting unelevated and handing over: the program's manifest keeps
// asking for its rights where it is started directly, and the launcher needs none of its libraries.

#include <windows.h>
#include <shellapi.h>
#include <taskschd.h>

#include <string>

#include "win/app/launch.h"
#include "win/platform/win_rights.h"
#include "win/shell/app_messages.h"

namespace {

// The name the installer gives the start at logon.
constexpr wchar_t kStartTaskName[] = L"KelvoTarn";

// The running copy's main window in this session, waited for up to `waitMs` (a copy just started makes it
// within a few seconds).
HWND RunningCopy(DWORD waitMs) {
  const ULONGLONG until = GetTickCount64() + waitMs;
  for (;;) {
    if (HWND window = FindWindowW(nullptr, tarn::win::kMainWindowTitle)) return window;
    if (GetTickCount64() >= until) return nullptr;
    Sleep(100);
  }
}

// As a tray double click: the copy restores its window (its filter lets the message through from a
// process with fewer rights). The copy may take the foreground.
void Wake(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  AllowSetForegroundWindow(process ? process : ASFW_ANY);
  PostMessageW(window, tarn::win::kTrayMessage, 0, WM_LBUTTONDBLCLK);
}

// Runs the start-at-logon task now; false when it is not set up or cannot be run.
bool RunStartTask() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return false;
  bool started = false;
  ITaskService* service = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                 reinterpret_cast<void**>(&service)))) {
    VARIANT empty{};
    VariantInit(&empty);
    ITaskFolder* root = nullptr;
    IRegisteredTask* task = nullptr;
    BSTR rootPath = SysAllocString(L"\\");
    BSTR name = SysAllocString(kStartTaskName);
    if (SUCCEEDED(service->Connect(empty, empty, empty, empty)) && SUCCEEDED(service->GetFolder(rootPath, &root)) &&
        SUCCEEDED(root->GetTask(name, &task))) {
      IRunningTask* running = nullptr;
      started = SUCCEEDED(task->Run(empty, &running));
      if (running) running->Release();
    }
    SysFreeString(name);
    SysFreeString(rootPath);
    if (task) task->Release();
    if (root) root->Release();
    service->Release();
  }
  CoUninitialize();
  return started;
}

// The program beside this launcher, started through the shell: Windows asks for the rights its manifest names.
bool StartProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  std::wstring program(path, length);
  program.erase(program.find_last_of(L'\\') + 1);
  program += L"TarnConfig.exe";
  SHELLEXECUTEINFOW start{};
  start.cbSize = sizeof(start);
  start.fMask = SEE_MASK_NOASYNC;
  start.lpFile = program.c_str();
  start.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&start) != FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const tarn::win::LaunchPorts ports{RunningCopy, tarn::RunsAsFilteredAdministrator, RunStartTask, Wake, StartProgram};
  return tarn::win::Launch(ports);
}
