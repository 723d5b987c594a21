#include "win/controls/button_tooltip.h"

#include <commctrl.h>

namespace tarn::win {

namespace {

constexpr WORD kLeaveCheckPeriod = 5000;
// The pointer's tool, and the tool shown for the keyboard's focus, placed by the button.
constexpr UINT_PTR kPointerTool = 1, kKeyboardTool = 2;

}  // namespace

bool ButtonTooltip::Ensure(HWND button) {
  if (tooltip_) return true;
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)commonControls;
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, button, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!tooltip_) return false;
  SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
  // The reshow delay only matters between two tools of one control, and ours has one. Wine also checks
  // at that period whether the cursor still rests on the tool (a display round trip each time) for as
  // long as it does; the button passes on every move that leaves it, so a slow check loses nothing.
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(kLeaveCheckPeriod, 0));
  if (!text_.empty()) Apply(button);
  return true;
}

void ButtonTooltip::SetText(HWND button, const std::wstring& text, HFONT font) {
  // A tip shown for the keyboard with the old text goes; the next focus shows the new one.
  if (text != text_) ShowForKeyboard(button, false);
  text_ = text;
  if (font) font_ = font;
  // Until the pointer or the keyboard first reaches the button, the text waits: a window full of buttons
  // opens without a tooltip window each.
  if (tooltip_) Apply(button);
}

void ButtonTooltip::Apply(HWND button) {
  if (font_) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  tool.uId = kPointerTool;
  tool.lpszText = text_.data();
  if (SendMessageW(tooltip_, TTM_GETTOOLCOUNT, 0, 0) == 0) {
    GetClientRect(button, &tool.rect);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  tool.uId = kKeyboardTool;
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
}

void ButtonTooltip::ShowForKeyboard(HWND button, bool show) {
  if (text_.empty() || (!tooltip_ && !show) || !Ensure(button)) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  tool.uId = kKeyboardTool;
  tool.lpszText = text_.data();
  if (!show) {
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  if (!SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT place{};
  GetWindowRect(button, &place);
  SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(place.left, place.bottom + 2));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void ButtonTooltip::Relay(HWND button, const MSG* message) {
  if (message->message < WM_MOUSEFIRST || message->message > WM_MOUSELAST || text_.empty()) return;
  if (!Ensure(button)) return;
  MSG copy = *message;
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
  // The pointer is back: its own tip takes over from the keyboard's.
  if (message->message != WM_MOUSEMOVE) ShowForKeyboard(button, false);
}

void ButtonTooltip::Destroy() {
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
}

}  // namespace tarn::win
