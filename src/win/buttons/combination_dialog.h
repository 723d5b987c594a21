#pragma once
// The combination-key dialog: the keys pressed on the keyboard (reported by the key-hook library) light
// the Ctrl, Alt, Shift and Win indicators or become the combination's key; OK hands the encoded block
// to the button page.

#include <array>
#include <optional>

#include "core/buttons/combo_key.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/shell/hook_library.h"
#include "win/shell/skin_popup.h"

namespace tarn {
class KeyboardLayoutPort;
class LanguageTable;
}  // namespace tarn

namespace tarn::win {

inline constexpr wchar_t kComboDlgTitle[] = L"KelvoTarnComboDlg";

class CComboDlg : public CSkinPopupDlg {
 public:
  CComboDlg(HWND owner, const LanguageTable& language, const FontSet& fonts, const HookLibrary& hooks,
            KeyboardLayoutPort& layout);

  // After a run that ended with OK: the block for the button.
  const std::optional<ComboKeyData>& Result() const { return result_; }

  // What the dialog shows, for tests.
  const ComboKeyState& State() const { return state_; }
  HWND OkButton() const { return ok_.GetSafeHwnd(); }
  HWND CloseButton() const { return close_.GetSafeHwnd(); }
  HWND Indicator(ComboModifier modifier) const { return indicators_[std::size_t(modifier)].GetSafeHwnd(); }
  bool IndicatorLit(ComboModifier modifier) const { return indicators_[std::size_t(modifier)].IsChecked(); }
  // The key's name as the key area shows it.
  std::wstring KeyText() const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;
  // No keyboard stops: every key (Tab, Enter, Escape and Space too) is a key of the combination, so the
  // keyboard never moves, clicks or ends anything here. The dialog ends by the pointer on OK or close, or
  // by a screen reader's default action on them, which needs no key.

 private:
  void OnKeyReported(WPARAM virtualKey);
  void ShowIndicators();
  void Finish();
  void Cancel();

  const LanguageTable& language_;
  const FontSet& fonts_;
  KeyboardLayoutPort& layout_;
  WindowKeyHook hook_;
  ComboKeyState state_;
  std::optional<ComboKeyData> result_;
  CGDIBitmapBtn close_, ok_;
  // In the order of ComboModifier: Ctrl, Alt, Shift, Win.
  std::array<CGDIBitmapBtn, 4> indicators_;
  bool hookOn_ = false;
};

// Runs the dialog modally over `owner`; the block on OK with a key or a modifier chosen.
std::optional<ComboKeyData> RunComboKeyDialog(HWND owner, const LanguageTable& language, const FontSet& fonts, const HookLibrary& hooks,
                                              KeyboardLayoutPort& layout);

}  // namespace tarn::win
