#pragma once
// The macro page: the stored macros, their events, recording and editing. What it decides lives in the
// core's MacroPage; this window shows that state and forwards clicks, list notices and hooked keys to it.

#include <memory>
#include <string>

#include "core/macros/macro_page.h"
#include "core/platform/dialogs_port.h"
#include "core/platform/notification_port.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/list_box_ex.h"
#include "win/pages/page_dialog.h"
#include "win/res/resource.h"
#include "win/shell/hook_library.h"
#include "win/shell/skin_pictures.h"

namespace tarn::win {

// Control ids of the page (the two edits come from its template).
inline constexpr UINT kMacroListId = 256;
inline constexpr UINT kEventListId = 257;
inline constexpr UINT kLoopEditId = 1001;
inline constexpr UINT kValueEditId = 1002;
// Every two seconds the loop edit is brought back into its range.
inline constexpr UINT_PTR kLoopCheckTimer = 153;
inline constexpr UINT kLoopCheckPeriod = 2000;

// The page's buttons, for the tests that press them.
enum class MacroButton {
  Record, NewMacro, DeleteMacro, InsertEvent, DeleteEvent, ModifyEvent, NoDelay, KeyChoice, DelayChoice,
  UpperPanel, LowerPanel, Ok
};

class CMacroDlg : public CPageDlg {
 public:
  // The page's background picture (what the window may decode ahead for it).
  static constexpr int kBackgroundPicture = IDB_MACRO_PAGE_NORMAL;
  explicit CMacroDlg(PageServices& services);
  ~CMacroDlg() override;

  // True while a message box the page opened is on screen: the page must outlive it.
  void StopRecording() override;
  bool KeysAreInput() const override { return model_.recording(); }
  // Lists the stored macros again (after macros were added from elsewhere, such as an imported profile).
  void ReloadMacros();

  // What the page shows, for tests.
  const MacroPage& Model() const { return model_; }
  HWND Button(MacroButton which) const;
  HWND MacroList() const { return macroList_.GetSafeHwnd(); }
  HWND EventList() const { return eventList_.GetSafeHwnd(); }
  HWND LoopEdit() const { return GetDlgItem(kLoopEditId); }
  HWND ValueEdit() const { return GetDlgItem(kValueEditId); }

  // The macro list with its buttons, the event list with its buttons, then recording and the event editor.
  // While a recording runs the keys are what it records: the page lists no stops, and Tab, Space and Enter
  // go into the macro like any key.
  void AppendFocusStops(FocusStops& stops) override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The loop-count check runs while the page can be seen.
  void OnSeenChanged(bool seen) override;
  void DoPaint(HDC dc) override;

 private:
  void CreateButtons();
  void CreateLists();
  void PlaceEdits();
  // What a click on each button does; every click ends in Clicked.
  void FillCommandTable();
  // What screen readers hear of the controls.
  void DescribeControls();
  // Shows the model again after a click; the value edit takes the focus when a delay is to be typed.
  void Clicked(bool typeValue = false);
  // The row under the cursor that the list reports is not used: the keyboard moves the selection too.
  void OnListSelChange(WPARAM listId);
  void OnListRename(WPARAM listId, LPARAM row);
  LRESULT OnKeyHooked(WPARAM key, LPARAM flags);
  void OnLoopCheck();
  // The loop and value edits in the skin's colours.
  HBRUSH OnCtlColor(HDC dc, HWND control) override;

  // Takes the event the user selected in the list before an action on it.
  void PullEventSelection();
  // Brings every control up to the model; the macro list's rows are changed where they change.
  void Sync();
  void SyncEventList();
  void SyncEditor();
  void SetEditText(HWND edit, const std::u16string& text);

  PageServices& services_;
  RecordedKeyMemory lastKey_;  // the page lives as long as the program: so does the repeat filter's memory
  WindowKeyHook hook_;
  MacroPage model_;

  Brush editBrush_;
  CGDIBitmapBtn record_, newMacro_, deleteMacro_, insertEvent_, deleteEvent_, modifyEvent_, noDelay_, keyChoice_,
      delayChoice_, upperPanel_, lowerPanel_, ok_;
  CListBoxEx macroList_, eventList_;
  std::u16string shownHint_;
  // Set while the page itself writes into an edit, so the edit's change notice is not taken for typing.
  bool settingText_ = false;
};

}  // namespace tarn::win
