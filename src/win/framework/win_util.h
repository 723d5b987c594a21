#pragma once
// Small Windows helpers the program's windows share: the skin's colours as COLORREF, layout rectangles as RECT,
// a window's text, centring, moving a window by its background, and the keys the skinned windows swallow.

#include <windows.h>

#include <string>

#include "core/layout/palette.h"
#include "core/layout/rect.h"

namespace tarn::win {

namespace palette = layout::palette;

constexpr COLORREF ToColorRef(layout::Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

constexpr RECT ToRect(const layout::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window's text; empty when it has none or cannot be read.
std::wstring WindowText(HWND window);

// Sizes `window` to `size` and centres it where the user looks: a window with an owner on the work area of
// the owner's monitor (a box over the main window on a second monitor shows there), one without on the
// primary display's full-screen area.
void CentreWindow(HWND window, SIZE size);
// The rectangle of `size` centred on `area`; one larger than the area starts at its top-left corner, so its
// title and close button stay on the monitor.
RECT CentredIn(const RECT& area, SIZE size);

// A left press at `point` (client coordinates of `window`) starts moving `topWindow`.
void StartWindowDrag(HWND window, HWND topWindow, LPARAM point);

// Enter, Escape or Space going down or up: the skinned windows never let them press or close anything.
bool IsSwallowedKey(const MSG& message);

// What a message loop that also waits on a handle got next.
enum class NextInQueue { Message, Quit, Signalled, Failed };
// Takes the next message into `message` (sent messages are handled meanwhile), or reports `handle` set
// first; without a handle, GetMessage. A loop waits this way beside its queue: no thread waits for it.
NextInQueue NextMessageOr(HANDLE handle, MSG& message);

}  // namespace tarn::win
