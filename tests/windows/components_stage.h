#pragma once
// Where the tests find the staged companion programs: the stage folder, relative to the test executable.

#include <windows.h>

#include <string>
#include <vector>

inline std::wstring StagedFile(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  path.erase(path.find_last_of(L'\\') + 1);
  return path + TARN_STAGE_FROM_TESTS + L"\\" + name;
}

// A stand-in program in the fixture folder beside the test executable.
inline std::wstring FixtureFile(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  path.erase(path.find_last_of(L'\\') + 1);
  return path + L"fixture\\" + name;
}

// A program started for a test (suspended or running); ended at the end of the scope if it still runs.
class ChildProcess {
 public:
  ChildProcess(const std::wstring& program, DWORD flags = 0) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                              &startup, &info_) != FALSE;
  }
  ~ChildProcess() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  void End() const {
    if (started_) TerminateProcess(info_.hProcess, 0);
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// A loaded library, freed at the end of the scope.
class StagedLibrary {
 public:
  explicit StagedLibrary(const wchar_t* name) : module_(LoadLibraryW(StagedFile(name).c_str())) {}
  ~StagedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  StagedLibrary(const StagedLibrary&) = delete;
  StagedLibrary& operator=(const StagedLibrary&) = delete;

  HMODULE get() const { return module_; }
  template <typename Function>
  Function Get(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

// Dispatches what has arrived for this thread until `done` holds or `milliseconds` have passed.
template <typename Done>
bool PumpUntil(Done done, DWORD milliseconds = 3000) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  MSG msg;
  while (!done()) {
    if (GetTickCount64() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

// A window that records every message of one number it receives; message-only unless given a place.
class RecordingWindow {
 public:
  struct Message {
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
  };

  explicit RecordingWindow(UINT message, const RECT* visibleAt = nullptr) : message_(message) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = L"ComponentsTestRecorder";
    RegisterClassW(&wc);
    if (visibleAt == nullptr) {
      window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    } else {
      // A tool window: Wine leaves it to no window manager, so it closes without waiting for one.
      window_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, visibleAt->left,
                                visibleAt->top, visibleAt->right - visibleAt->left,
                                visibleAt->bottom - visibleAt->top, nullptr, nullptr, wc.hInstance, this);
    }
  }
  ~RecordingWindow() { DestroyWindow(window_); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND window() const { return window_; }
  std::vector<Message> received;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && msg == self->message_) {
      self->received.push_back({wParam, lParam});
      return 1;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  UINT message_;
  HWND window_ = nullptr;
};
