#pragma once
// Moving through a window by keyboard. The skinned windows are built of child dialogs (pages) over a
// top-level one, created in no visual order, so the dialog manager's own Tab order would jump about: each
// top-level window lists its stops in the order the user sees them, and the message loop offers it every
// key before any window under it.

#include <windows.h>

#include <vector>

namespace tarn::win {

struct FocusStop {
  HWND window = nullptr;
  // Stops of one group (the same non-zero number, listed together) are one Tab stop; the arrows move
  // among them.
  int group = 0;
  // The group's chosen one (checked): Tab enters the group there.
  bool current = false;
  // The group is one of many (tabs, radio buttons): an arrow also clicks the member it moves to, so the
  // chosen one follows the focus as in Windows' own. Check boxes (false) only move; Space toggles.
  bool oneChoice = false;
  // The group is laid out in rows this many members wide: Up and Down move a row, Left and Right one member.
  // 0: one line, every arrow moves one member.
  int columns = 0;
};
using FocusStops = std::vector<FocusStop>;

// Tab and Shift+Tab move through the stops (hidden and unavailable ones are passed over), the arrows
// within a group (and choose in a one-choice group), and Space and Enter click the button that has the
// focus. Returns true when the key was used (its release too, so nothing else sees half of it).
bool NavigateByKey(const MSG& message, const FocusStops& stops);

// The stop that holds the focus (the window or one of its children), or -1.
int FocusedStop(const FocusStops& stops);

// A window that has no stop in focus yet gets the first (or, backwards, the last) one, and shows its
// keyboard cues from then on.
bool FocusFirstStop(const FocusStops& stops, bool backwards = false);
// True while a key moves the focus (inside the SetFocus it makes): what a control shows only for the
// keyboard (its tip) shows then.
bool FocusMovedByKey();

// Where Tab lands first: the first stop that can take the focus (a group's chosen one), or null.
HWND FirstStop(const FocusStops& stops);

}  // namespace tarn::win
