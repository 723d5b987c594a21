#pragma once
// Our handlers on a window's messages, kept in a chain of the window's own: each message reaches them newest
// first and then the window's procedure, without leaving the process. (comctl32's SetWindowSubclass finds
// its chain through a window property at every message and every pass to the next handler, and under Wine
// each of those asks its server: three or four round trips per message of a window with two handlers.)
//
// The chain's record sits in the window's user data (GWLP_USERDATA), which is the application's to use on
// our own classes, dialogs and the standard controls: a window whose user data holds something else gets
// no chain. Whoever subclasses the window after us, through its window procedure or comctl32, stays in front
// of the chain and is never cut off. Windows of this thread only.

#include <windows.h>

namespace tarn::win {

using SubclassHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR data);

// Puts `handler` with `id` in front of the window's chain, or gives the one already there `data`. False when
// the window is not of this process or its user data is taken.
bool AddSubclass(HWND window, SubclassHandler handler, UINT_PTR id, DWORD_PTR data);

// Takes the handler out; the window runs on without it. Allowed inside the handler, during any message.
void RemoveSubclass(HWND window, SubclassHandler handler, UINT_PTR id);

// Whether the window's chain holds the handler, and its data then.
bool FindSubclass(HWND window, SubclassHandler handler, UINT_PTR id, DWORD_PTR* data);

// Passes the message the calling handler got to the next one of the chain (in the end the window's own
// procedure). Called from a handler only, for the message it is handling.
LRESULT NextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tarn::win
