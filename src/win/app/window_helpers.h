#pragma once
// What the program's skinned windows share: painting through one back buffer, and moving the window
// by dragging its background.

#include <windows.h>

#include "core/layout/rect.h"
#include "win/framework/gdi.h"

namespace tarn::win {

inline RECT ToRect(const layout::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Answers a WM_PAINT: `draw` paints the whole client area into a back buffer that then shows at once.
template <class Draw>
void PaintBuffered(HWND window, Draw draw) {
  PaintDc paint(window);
  RECT client{};
  ::GetClientRect(window, &client);
  BackBuffer buffer(paint.Get(), client.right, client.bottom);
  if (!buffer.Ok()) return;
  draw(buffer.Dc());
  buffer.Present();
}

// A left press at `point` (client coordinates of `window`) starts moving `topWindow`.
inline void StartWindowDrag(HWND window, HWND topWindow, LPARAM point) {
  POINT screen{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  ::ClientToScreen(window, &screen);
  ::PostMessageW(topWindow, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

// Enter, Escape or Space going down or up: the skinned windows never let them press or close anything.
inline bool IsSwallowedKey(const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) &&
         (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_SPACE);
}

}  // namespace tarn::win
