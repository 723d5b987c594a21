#pragma once
// A library of Windows' own that only a rarely used feature needs (the file dialogs, sounds): loaded from
// the system folder at its first use rather than at start. Under Wine the file dialogs' library alone
// brings the printing system and its network and crypto libraries into every start, megabytes that a
// program waiting in the tray never uses.

#include <windows.h>

namespace tarn {

class SystemLibrary {
 public:
  explicit SystemLibrary(const wchar_t* name) : name_(name) {}
  ~SystemLibrary() {
    if (module_) FreeLibrary(module_);
  }
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // The function `name` of type F, or null when the library or the function is missing.
  template <typename F>
  F* Function(const char* name) {
    if (!module_ && !tried_) {
      tried_ = true;
      // Only the system folder: a DLL of that name beside the program is never loaded in its place.
      module_ = LoadLibraryExW(name_, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    if (!module_) return nullptr;
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  const wchar_t* name_;
  HMODULE module_ = nullptr;
  bool tried_ = false;
};

}  // namespace tarn
