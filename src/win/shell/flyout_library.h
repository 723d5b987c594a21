#pragma once
// The popup-menu library "Flyout.dll", loaded by its full path from the program's folder. Either entry
// point may be missing; nothing of the library is called then.

#include <windows.h>

#include <array>
#include <string>

#include "components/flyout/flyout_api.h"
#include "core/layout/scale.h"
#include "core/util/bytes.h"
#include "win/platform/win_library.h"

namespace tarn::win {

class FlyoutLibrary {
 public:
  FlyoutLibrary() = default;
  FlyoutLibrary(const FlyoutLibrary&) = delete;
  FlyoutLibrary& operator=(const FlyoutLibrary&) = delete;
  // The open menu's windows run on the library's code until the process ends: it is never unloaded.
  ~FlyoutLibrary() = default;

  // Loads the library from `folder` (ending with a backslash); true when both entry points were found.
  bool Load(const std::wstring& folder);
  bool Loaded() const { return create_ != nullptr && destroy_ != nullptr; }

  // Shows the menu of `count` encoded items for `owner`, who later gets the choice; false when the
  // library is missing or refused the menu.
  // The menu is laid out at `scale`, the owner's; the pictures are those made for it.
  // `keyboardAnchor`: the control the keyboard opened it from (it opens there), or null (at the pointer).
  bool Show(HWND owner, const std::array<std::wstring, 8>& pictures, const Bytes& items, int count,
            layout::Scale scale, HWND keyboardAnchor = nullptr) const;
  // Closes an open menu; harmless when none is open or the library is missing.
  void Close() const;

 private:
  CompanionLibrary library_;
  FlyoutCreate create_ = nullptr;
  FlyoutDestroy destroy_ = nullptr;
};

}  // namespace tarn::win
