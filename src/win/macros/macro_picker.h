#pragma once
// The macro picker: the stored macros in a list; OK hands the selected one to the button page.

#include <optional>

#include "core/platform/dialogs_port.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/list_box_ex.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/shell/skin_popup.h"

namespace tarn {
class LanguageTable;
class MacroStore;
}  // namespace tarn

namespace tarn::win {

inline constexpr wchar_t kMacroPickerTitle[] = L"Kelvo Tarn Macro";
inline constexpr UINT kMacroPickerListId = 10001;

class CDlgMacro : public CSkinPopupDlg {
 public:
  CDlgMacro(HWND owner, const LanguageTable& language, const FontSet& fonts, MacroStore& macros);

  // Row to select when the dialog opens, plus one; 0 selects nothing.
  std::uint32_t preselect = 0;
  // After OK: the selected row and its macro; nothing when no row was selected.
  const std::optional<MacroPick>& Chosen() const { return chosen_; }

  // For tests.
  HWND OkButton() const { return ok_.GetSafeHwnd(); }
  HWND CloseButton() const { return close_.GetSafeHwnd(); }
  HWND List() const { return list_.GetSafeHwnd(); }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;
  // The list (arrows choose a row, Enter takes it), OK, the close button; Escape closes without a choice.
  void AppendFocusStops(FocusStops& stops) override;
  bool OnEscapeKey() override;
  bool OnEnterKey() override;

 private:
  void LoadList();
  void Accept();

  const LanguageTable& language_;
  const FontSet& fonts_;
  MacroStore& macros_;
  std::optional<MacroPick> chosen_;
  CGDIBitmapBtn ok_, close_;
  CListBoxEx list_;
};

// Runs the picker modally over `owner`; the chosen row and macro on OK with a row selected.
std::optional<MacroPick> RunMacroPicker(HWND owner, const LanguageTable& language, const FontSet& fonts, MacroStore& macros,
                                        std::uint32_t preselect);

}  // namespace tarn::win
