#pragma once
// Helpers shared by the tests of the button page's windows: their language texts, a script that runs
// inside a modal dialog's own message loop, clicks as a control's owner hears them, a macro record to store.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/layout/rect.h"
#include "core/macros/macro_store.h"
#include "win/shell/app_messages.h"

namespace tarn::win {

inline LanguageTable Texts() {
  return LanguageTable::FromMap({{"str_ok", u"OK"},
                                 {"str_cancel", u"Cancel"},
                                 {"str_tips", u"Tips"},
                                 {"str_msg1", u"One button keeps the left click."},
                                 {"str_combo_title", u"Key combination"},
                                 {"str_combo_tips", u"Press the keys"},
                                 {"str_macro_list", u"Macros"},
                                 {"str_combokey", u"Key combination"},
                                 {"str_mac_def", u"Macros"},
                                 {"str_more", u"More"},
                                 {"str_base_fun", u"Office"},
                                 {"str_copy", u"Copy"},
                                 {"str_click", u"Left click"},
                                 {"str_menu", u"Right click"}});
}

// Steps run one per tick of a thread timer, so they also run inside a modal dialog's loop; a step
// returns true when it is done. When time is up the program's popups are closed, so a failing test
// ends instead of hanging.
class Script {
 public:
  using Step = std::function<bool()>;
  explicit Script(std::vector<Step> steps, DWORD limitMs = 6000)
      : steps_(std::move(steps)), deadline_(GetTickCount() + limitMs) {
    running_ = this;
    timer_ = SetTimer(nullptr, 0, 30, &Script::Tick);
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  ~Script() {
    KillTimer(nullptr, timer_);
    running_ = nullptr;
  }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* self = running_;
    if (!self || self->busy_) return;
    self->busy_ = true;
    if (self->next_ < self->steps_.size() && self->steps_[self->next_]()) ++self->next_;
    if (!self->Finished() && GetTickCount() > self->deadline_) {
      for (const wchar_t* title : kPopupTitles)
        if (HWND popup = FindWindowW(nullptr, title)) PostMessageW(popup, WM_CLOSE, 0, 0);
    }
    self->busy_ = false;
  }

  static inline Script* running_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  DWORD deadline_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
};

inline HWND VisiblePopup(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Clicks the control at the centre of rect (client coordinates of window), as its owner would hear it.
inline void ClickAt(HWND window, const layout::Rect& rect) {
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  HWND control = ChildWindowFromPoint(window, centre);
  ASSERT_NE(control, window);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}
inline void Click(HWND owner, HWND control) {
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

inline Bytes Record(std::uint32_t id, std::u16string name) {
  EventListModel list;
  list.rows.push_back(MakeKeyRow(kEventListPress, 0x41));
  return EncodeMacroRecord(*MacroStore::BuildMacroRecord(list, u"1", {std::move(name), id}));
}

}  // namespace tarn::win
