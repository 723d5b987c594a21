/*
 * Loads Harpin.dll from a given folder, looks up its four hook entry points and forwards calls to
 * those that were found. A call whose entry is missing does nothing, so Load must run before any
 * call can reach the library.
 */
#include "win/app/hook_library.h"

#include "components/harpin/harpin_api.h"

namespace tarn::win {

namespace {

// Casts through void* so that GetProcAddress's result becomes the wanted function pointer type; it
// is null when the export is absent.
template <class Function>
Function Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

HookLibrary::LoadResult HookLibrary::Load(const std::wstring& folder) {
  const std::wstring path = folder + L"Harpin.dll";
  // By full path, its own dependencies from its folder and the system folder: never a planted copy.
  module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module_) return LoadResult::Missing;
  install_ = Find<Install>(module_, "installhook");
  remove_ = Find<Remove>(module_, "removehook");
  setStatus_ = Find<SetStatus>(module_, "SetHookStatus");
  setReceiver_ = Find<SetReceiver>(module_, "SetReciveWindow");
  const bool complete = install_ && remove_ && setStatus_ && setReceiver_;
  return complete ? LoadResult::Loaded : LoadResult::Incomplete;
}

void HookLibrary::InstallHook() {
  if (install_) install_();
}

void HookLibrary::SetReceiveWindow(HWND window) const {
  if (setReceiver_) setReceiver_(window);
}

void HookLibrary::SetHookStatus(bool on, bool capture) const {
  // Key capture is asked for only when the hook is on; off always passes zero for both arguments.
  if (setStatus_) setStatus_(on ? 1 : 0, on && capture ? kHarpinCaptureKeys : 0);
}

}  // namespace tarn::win
