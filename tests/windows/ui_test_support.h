#pragma once
// Helpers for the window tests: pumping messages until something happened, and counting handles.

#include <windows.h>

#include <functional>

#include "framework/wnd.h"

namespace tarn::win {

// Runs the message loop (with the filter chain) until done() or the time limit; true when done() held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 3000) {
  DWORD start = GetTickCount();
  MSG message;
  while (!done()) {
    if (GetTickCount() - start > limitMs) return false;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      PumpMessage(&message);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  return true;
}

// Handles what is queued now, without waiting.
inline void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) PumpMessage(&message);
}

}  // namespace tarn::win
