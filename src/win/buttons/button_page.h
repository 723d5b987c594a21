#pragma once
// The button page: the seven controls' labels, the hot spots on the mouse picture, and the function
// menu that gives a control its function. The decisions are ButtonPage's; this window shows them.

#include <array>
#include <optional>

#include "core/buttons/button_page.h"
#include "win/app/skin_pictures.h"
#include "win/buttons/flyout_library.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/pages/page_dialog.h"

namespace tarn::win {

class CButtonDlg : public CPageDlg {
 public:
  explicit CButtonDlg(PageServices& services);
  ~CButtonDlg() override;

  // Shows every control's label (and tooltip) again from the settings.
  void RefreshFromModel() override;
  bool DialogOpen() const override { return core_.dialogOpen(); }
  // Closes the function menu when one is open; the main window calls it on its own clicks too.
  void CloseFunctionMenu() const { menu_.Close(); }

  // What the page shows, for tests.
  HWND Label(int control) const { return labels_.at(std::size_t(control)).GetSafeHwnd(); }
  const std::wstring& LabelCaption(int control) const { return labels_.at(std::size_t(control)).Caption(); }
  bool HotSpotLit(int control) const { return hotSpots_.at(std::size_t(control)).IsChecked(); }
  HWND HotSpot(int control) const { return hotSpots_.at(std::size_t(control)).GetSafeHwnd(); }
  bool MenuLibraryLoaded() const { return menu_.Loaded(); }
  int CurrentButton() const { return core_.currentButton(); }
  // One tick of the hover link, as the timer runs it.
  void HoverTick();

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowFunctionMenu(int control);
  void OnFunctionChosen(WPARAM wParam, LPARAM lParam);
  void ShowLabel(int control);
  static void ShowAsPlainLabel(CGDIBitmapBtn& label, const layout::Rect& rect, const SkinPictures& skin);
  HWND DialogOwner() const;

  PageServices& services_;
  ButtonPage core_;
  FlyoutLibrary menu_;
  std::array<CGDIBitmapBtn, 7> labels_;
  std::array<CGDIBitmapBtn, 7> hotSpots_;
};

}  // namespace tarn::win
