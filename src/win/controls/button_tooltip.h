#pragma once
// The tooltip of a skinned button: created on first use, one tool covering the button, destroyed with it.

#include <windows.h>

#include <string>

namespace tarn::win {

class ButtonTooltip {
 public:
  ButtonTooltip() = default;
  ~ButtonTooltip() { Destroy(); }
  ButtonTooltip(const ButtonTooltip&) = delete;
  ButtonTooltip& operator=(const ButtonTooltip&) = delete;

  // Creates the control when there is none yet, with the text set before (deactivated without one).
  bool Ensure(HWND button);
  // `font` (borrowed, living as long as the tooltip) draws the tip; none keeps the one set before, or the
  // control's own. The control itself is made when the pointer or the keyboard first reaches the button.
  void SetText(HWND button, const std::wstring& text, HFONT font = nullptr);
  // Passes mouse messages on, so the tooltip knows when to show.
  void Relay(HWND button, const MSG* message);
  // The tip for the keyboard: shown below the button while the keyboard's focus is on it, gone with it.
  void ShowForKeyboard(HWND button, bool show);
  void Destroy();
  HWND Handle() const { return tooltip_; }

 private:
  void Apply(HWND button);

  HWND tooltip_ = nullptr;
  std::wstring text_;
  HFONT font_ = nullptr;
};

}  // namespace tarn::win
