#pragma once
// What a screen reader learns of a window that draws itself: an accessible object answered through
// WM_GETOBJECT. Windows' standard object of the window gives its place, parent and neighbours; the
// description gives what only the program knows (name, role, state, value, default action, and the parts
// that have no window of their own, such as the rows of a menu). Also the keyboard cues: whether a focus
// ring shows, and the ring itself.

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace tarn::win {

// A part of a window without a window of its own (a menu row); child ids count from 1.
struct AccessibleItem {
  std::wstring name;
  long role = ROLE_SYSTEM_MENUITEM;
  long state = 0;
  std::wstring defaultAction;
  RECT screen{};
};

struct AccessibleDescription {
  // Asked each time, so a changed caption or language is what a reader hears. None: the standard object's.
  std::function<std::wstring()> name;
  std::function<std::wstring()> description;
  std::function<std::wstring()> value;
  // ROLE_SYSTEM_*; 0 keeps the standard object's.
  long role = 0;
  // Added to what the window itself says (invisible, unavailable, focused).
  std::function<long()> state;
  // The focus can be put on it (a keyboard stop).
  bool focusable = false;
  // A picture without meaning: readers pass over it.
  bool hidden = false;
  // The standard object's own state and children are kept (a list box knows its rows).
  bool standardState = false;
  // A popup: its window object (OBJID_WINDOW, which readers announce a popup by) says `name` too, not
  // the window's title, which is a fixed one the program finds its windows by. All else is Windows'.
  bool namesWindow = false;
  std::function<std::wstring()> defaultAction;
  // Runs the default action; it must not wait (a reader's call must come back at once), so it posts.
  std::function<void()> doDefault;

  // Parts without windows of their own.
  std::function<int()> itemCount;
  std::function<AccessibleItem(int child)> item;
  std::function<void(int child)> doItemDefault;
  // The part that has the keyboard, 0 for none.
  std::function<int()> focusedItem;
};

// Answers WM_GETOBJECT for `window` with the described object from now until the window is destroyed; a
// second call replaces the description.
bool MakeAccessible(HWND window, AccessibleDescription description);
// The object itself (one reference for the caller), as WM_GETOBJECT hands it out; for tests.
IAccessible* NewAccessibleObject(HWND window, const AccessibleDescription& description);

// Tells readers that something of the window's object changed (EVENT_OBJECT_*).
void NotifyAccessible(HWND window, DWORD event, LONG child = CHILDID_SELF);

// The default action of a skinned button: what its owner hears when it is clicked, posted.
void PostButtonClick(HWND button);
// The same, sent, as a key press does it.
void SendButtonClick(HWND button);
// Sent to the button first when a key clicks it (SendButtonClick): what it shows for the keyboard's focus
// (its tip) goes before the click opens anything.
UINT KeyboardClickMessage();
// True while a key's click (SendButtonClick) is being handled: what it opens opens at the control, not at
// the pointer.
bool ClickedByKeyboard();

// Keyboard cues: whether `window` shows its focus ring now (the window's UI state, which follows Windows'
// setting and the first use of the keyboard).
bool FocusCuesShown(HWND window);
// A top-level window starts with the cues Windows' setting asks for (SPI_GETKEYBOARDCUES): hidden until the
// keyboard is used, or always shown.
void InitKeyboardCues(HWND topWindow);
// The keyboard moved the focus: from now on the window shows where it is.
void ShowKeyboardCues(HWND window);

// The focus ring in the skin's style: an accent line with a light one inside it, so it shows on dark,
// light and accent-coloured backgrounds alike. `shape` (the button's region, its own coordinates) or the
// rectangle.
void DrawFocusRing(HDC dc, const RECT& rect, HRGN shape = nullptr);

}  // namespace tarn::win
