#pragma once
// Where the tests find the staged companion programs: the stage folder, relative to the test executable.

#include <windows.h>

#include <string>

inline std::wstring StagedFile(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  path.erase(path.find_last_of(L'\\') + 1);
  return path + TARN_STAGE_FROM_TESTS + L"\\" + name;
}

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
