#pragma once
// The keyboard-hook library, loaded once at start-up by its full path in the program's folder. Every
// entry point may be missing; each call is then skipped.

#include <windows.h>

#include <string>

#include "components/harpin/harpin_api.h"
#include "core/platform/key_hook_port.h"
#include "win/platform/win_library.h"
#include "win/shell/app_messages.h"  // kKeyHookMessage, what the library sends the receive window

namespace tarn::win {

class HookLibrary {
 public:
  HookLibrary() = default;
  HookLibrary(const HookLibrary&) = delete;
  HookLibrary& operator=(const HookLibrary&) = delete;
  // The hook stays installed for the life of the process, so the library is never unloaded.
  ~HookLibrary() = default;

  enum class LoadResult { Loaded, Incomplete, Missing };
  // Loads "Harpin.dll" from `folder` (ending with a backslash) and finds its four entry points.
  LoadResult Load(const std::wstring& folder);
  // Calls "installhook" once when it was found.
  void InstallHook();

  bool HasInstall() const { return install_ != nullptr; }
  bool HasStatus() const { return setStatus_ != nullptr && setReceiver_ != nullptr; }
  void SetReceiveWindow(HWND window) const;
  // With `capture` the library also keeps the keys it reports from the desktop while the receive window is
  // in front (the combination-key dialog).
  void SetHookStatus(bool on, bool capture = false) const;

 private:
  CompanionLibrary library_;
  HarpinInstallHook install_ = nullptr;
  HarpinRemoveHook remove_ = nullptr;
  HarpinSetHookStatus setStatus_ = nullptr;
  HarpinSetReceiveWindow setReceiver_ = nullptr;
};

// The hook as one window uses it: that window receives the keys while the status is on (and with `capture`,
// takes them from the desktop while it is in front).
class WindowKeyHook final : public KeyHookPort {
 public:
  WindowKeyHook(const HookLibrary& library, HWND window, bool capture = false)
      : library_(library), window_(window), capture_(capture) {}
  void SetWindow(HWND window) { window_ = window; }
  void SetReceiveWindow() override { library_.SetReceiveWindow(window_); }
  void SetHookStatus(bool on) override { library_.SetHookStatus(on, capture_); }

 private:
  const HookLibrary& library_;
  HWND window_;
  bool capture_;
};

}  // namespace tarn::win
