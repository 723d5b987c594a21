#pragma once
// The one way a window answers its skinned controls: a table of controls and what a click on each does,
// filled once the controls exist and consulted in OnCommand. The table holds the controls' window handles
// (borrowed); a control not created yet is never matched.

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "win/framework/wnd.h"

namespace tarn::win {

class CommandTable {
 public:
  // A click on `control` runs `handler`. Added after the control is created.
  void Add(const CWnd& control, std::function<void()> handler) {
    if (control.GetSafeHwnd()) entries_.emplace_back(control.GetSafeHwnd(), std::move(handler));
  }
  // Forgets every control (they are about to be made again).
  void Clear() { entries_.clear(); }
  // Runs the handler of the control that sent the command (WM_COMMAND's lParam); false when the sender has
  // none (an edit, a list, a control only there to cover).
  bool Dispatch(LPARAM sender) const {
    for (const auto& [control, handler] : entries_) {
      if (reinterpret_cast<HWND>(sender) == control) {
        handler();
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::pair<HWND, std::function<void()>>> entries_;
};

}  // namespace tarn::win
