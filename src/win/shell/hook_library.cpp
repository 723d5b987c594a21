/*
 * Loads the keyboard-hook library and keeps a pointer to each of its four entry points. Every call
 * goes through its pointer only when that entry point was found, so a missing function turns the
 * call into nothing. Load tells a library not found apart from one found with some entry points
 * missing.
 */
#include "win/shell/hook_library.h"

namespace tarn::win {

HookLibrary::LoadResult HookLibrary::Load(const std::wstring& folder) {
  if (!library_.Load(folder, L"Harpin.dll")) return LoadResult::Missing;
  install_ = library_.Function<HarpinInstallHook>("installhook");
  remove_ = library_.Function<HarpinRemoveHook>("removehook");
  setStatus_ = library_.Function<HarpinSetHookStatus>("SetHookStatus");
  setReceiver_ = library_.Function<HarpinSetReceiveWindow>("SetReciveWindow");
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
  // The capture flag is passed only while the hook is on; turning it off always sends zero flags.
  if (setStatus_) setStatus_(on ? 1 : 0, on && capture ? kHarpinCaptureKeys : 0);
}

}  // namespace tarn::win
