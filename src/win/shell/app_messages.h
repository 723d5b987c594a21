#pragma once
// The program's own window messages, timers and tray commands. The numbers are fixed: other processes (a
// second copy of the program, the shell, outside tools) send some of them.

#include <windows.h>

#include "components/flyout/flyout_api.h"
#include "components/harpin/harpin_api.h"

namespace tarn::win {

inline constexpr UINT kTrayMessage = WM_USER + 108;          // 0x46C
inline constexpr UINT kDeviceEventMessage = WM_USER + 1003;  // 0x7EB
inline constexpr UINT kDriverNoticeMessage = WM_USER + 1004;  // a driver missing at start, told once started
inline constexpr UINT kQuitRequestMessage = WM_USER + 1005;   // the installer asks the running copy to quit
// A window has painted: what its first paint did not need (its buttons' hover looks, the tray icon).
inline constexpr UINT kPaintedMessage = WM_USER + 1006;
inline constexpr UINT kExternalHideMessage = WM_USER + 774;  // 0x706
inline constexpr UINT kExternalShowMessage = WM_USER + 775;  // 0x707
inline constexpr UINT kKeyHookMessage = kHarpinKeyMessage;     // 0x40A, from the key-hook library
inline constexpr UINT kPickerReloadMessage = WM_USER + 134;   // 0x486
inline constexpr UINT kFunctionChosenMessage = kFlyoutChosenMessage;  // 0x501, from the menu library

inline constexpr UINT_PTR kAutoSwitchTimer = 18;
inline constexpr UINT kAutoSwitchPeriod = 1300;
inline constexpr UINT_PTR kDriverRetryTimer = 200;
inline constexpr UINT kDriverRetryPeriod = 2000;
inline constexpr UINT_PTR kDriverWatchTimer = 202;  // a missing driver, tried while the window can be seen
inline constexpr UINT kDriverWatchPeriod = 5000;
inline constexpr UINT_PTR kTrayRetryTimer = 201;  // the tray icon's add, until the taskbar takes it
inline constexpr UINT kTrayRetryPeriod = 2000;
// The window went to the tray: its pages are let go once no box or dialog of theirs runs.
inline constexpr UINT_PTR kLetPagesGoTimer = 203;
inline constexpr UINT kLetPagesGoPeriod = 500;
inline constexpr UINT_PTR kHoverTimer = 17;  // button page
inline constexpr UINT kHoverPeriod = 200;

inline constexpr UINT kTrayConfigCommand = 0x6000;
inline constexpr UINT kTrayExitCommand = 0x6001;
inline constexpr UINT kTrayExportCommand = 0x6002;
inline constexpr UINT kTrayImportCommand = 0x6003;
// The tray's language items: this plus the language's place in the shipped list.
inline constexpr UINT kTrayLanguageCommand = 0x6100;

inline constexpr wchar_t kMainWindowTitle[] = L"Kelvo Tarn Mouse Driver Program";
// Machine-wide: one copy of the program for all the users of the machine.
inline constexpr wchar_t kInstanceMutexName[] = L"Global\\TarnConfig";
// Set by the installer: the running copy quits, in whatever session.
inline constexpr wchar_t kQuitRequestName[] = L"Global\\TarnConfigQuit";
// Held by whoever writes the mouse (the program, tarnctl apply), machine-wide: one writer at a time.
inline constexpr wchar_t kWriteLockName[] = L"Global\\TarnConfigWrite";
inline constexpr wchar_t kDriverWindowTitle[] = L"KelvoHalmDrivers";
// Popups closed by their titles when the mouse goes away or the program quits, in this order.
inline constexpr const wchar_t* kPopupTitles[4] = {L"KelvoTarnComboDlg", L"Kelvo Tarn Macro", L"KelvoTarnInfoDlg",
                                                   L"KelvoTarnProcessDlg"};

}  // namespace tarn::win
