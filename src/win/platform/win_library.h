#pragma once
// The one way the program loads a library and finds its functions: a companion of its own (Harpin.dll,
// Flyout.dll, Portis.dll) by its full path in the program's folder, or a library of Windows' own from the
// system folder at its first use. Never through the search path, so a planted copy is never loaded.

#include <windows.h>

#include <string>

namespace tarn {

// The function `name` of `module` as the type F (a function pointer), or null.
template <typename F>
F FindFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class CompanionLibrary {
 public:
  CompanionLibrary() = default;
  CompanionLibrary(const CompanionLibrary&) = delete;
  CompanionLibrary& operator=(const CompanionLibrary&) = delete;
  // Kept loaded unless unloaded: the key hook and the open menu run on a library's code for the life of the
  // process.
  ~CompanionLibrary() = default;

  // Loads `name` from `folder` (ending with a backslash), its own dependencies from its folder and the
  // system folder. True when it is loaded (also when it was already).
  bool Load(const std::wstring& folder, const wchar_t* name) {
    if (module_) return true;
    const std::wstring path = folder + name;
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module_ != nullptr;
  }
  bool Loaded() const { return module_ != nullptr; }
  template <typename F>
  F Function(const char* name) const {
    return FindFunction<F>(module_, name);
  }
  void Unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

// A library of Windows' own that only a rarely used feature needs (the file dialogs, sounds): loaded from
// the system folder at its first use rather than at start. Under Wine the file dialogs' library alone
// brings the printing system and its network and crypto libraries into every start, megabytes that a
// program waiting in the tray never uses.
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
    return FindFunction<F*>(module_, name);
  }

 private:
  const wchar_t* name_;
  HMODULE module_ = nullptr;
  bool tried_ = false;
};

}  // namespace tarn
