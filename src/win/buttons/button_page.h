#pragma once
// The button page: the seven controls' labels, the hot spots on the mouse picture, and the function
// menu that gives a control its function. The decisions are ButtonPage's; this window shows them.

#include <array>
#include <optional>

#include "core/buttons/button_page.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/pages/page_dialog.h"
#include "win/res/resource.h"
#include "win/shell/flyout_library.h"
#include "win/shell/skin_pictures.h"

namespace tarn::win {

class CButtonDlg : public CPageDlg {
 public:
  // The page's background picture (what the window may decode ahead for it).
  static constexpr int kBackgroundPicture = IDB_BUTTON_PAGE_NORMAL;
  explicit CButtonDlg(PageServices& services);
  ~CButtonDlg() override;

  // Shows every control's label (and tooltip) again from the settings.
  void RefreshFromModel() override;
  // Closes the function menu when one is open; the main window calls it on its own clicks too.
  void CloseFunctionMenu() const { menu_.Close(); }

  // What the page shows, for tests.
  HWND Label(int control) const { return labels_.at(std::size_t(control)).GetSafeHwnd(); }
  const std::wstring& LabelCaption(int control) const { return labels_.at(std::size_t(control)).Caption(); }
  bool HotSpotLit(int control) const { return hotSpots_.at(std::size_t(control)).IsChecked(); }
  HWND HotSpot(int control) const { return hotSpots_.at(std::size_t(control)).GetSafeHwnd(); }
  bool MenuLibraryLoaded() const { return menu_.Loaded(); }
  int CurrentButton() const { return core_.currentButton(); }
  // One tick of the hover link, as the timer runs it: it looks at the cursor only after the pointer
  // moved over the page or its controls, or the window came to or left the front, since the last tick.
  // A tick that finds nothing of the kind stops the timer; the next such event starts it again.
  void HoverTick();
  void HoverMayHaveChanged();
  bool HoverTimerRunning() const { return hoverTimerRunning_; }
  // The seven labels, top to bottom.
  void AppendFocusStops(FocusStops& stops) override;


 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The hover timer may run only while the page can be seen.
  void OnSeenChanged(bool seen) override;
  // Nothing is checked when the page first shows: a hot spot lights only under the pointer, a label shows
  // pressed only while clicked.
  bool FirstPaintShowsPressed() const override { return false; }

 private:
  void ShowFunctionMenu(int control);
  void OnFunctionChosen(WPARAM wParam, LPARAM lParam);
  void ShowLabel(int control);
  static void ShowAsPlainLabel(CGDIBitmapBtn& label, const layout::Rect& rect, const SkinPictures& skin);
  HWND DialogOwner() const;
  void StopHoverTimer();

  PageServices& services_;
  ButtonPage core_;
  FlyoutLibrary menu_;
  std::array<CGDIBitmapBtn, 7> labels_;
  std::array<CGDIBitmapBtn, 7> hotSpots_;
  bool hoverDirty_ = true;
  bool hoverTimerRunning_ = false;
};

}  // namespace tarn::win
