#include "win/framework/key_navigation.h"

#include <cwchar>
#include <utility>

#include "win/framework/accessible.h"

namespace tarn::win {

namespace {

// The button a Space or Enter went down on, which its release clicks.
struct Press {
  HWND window = nullptr;
  WPARAM key = 0;
};
Press pressed;
bool movingByKey = false;

// Shown and available. Its own style, not whether it can be seen: a window about to show (its first
// activation comes first) puts its focus on its first stop already.
bool Usable(const FocusStop& stop) {
  return stop.window && (GetWindowLongPtrW(stop.window, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(stop.window);
}

bool IsButton(HWND window) {
  wchar_t name[16] = L"";
  return GetClassNameW(window, name, 16) > 0 && _wcsicmp(name, L"Button") == 0;
}

// Where Tab lands in the unit that starts at `first`: a single stop, or a group's chosen (else first usable)
// member. -1 when nothing of it can take the focus.
int Landing(const FocusStops& stops, std::size_t first) {
  const int group = stops[first].group;
  if (group == 0) return Usable(stops[first]) ? int(first) : -1;
  int fallback = -1;
  for (std::size_t k = first; k < stops.size() && stops[k].group == group; ++k) {
    if (!Usable(stops[k])) continue;
    if (stops[k].current) return int(k);
    if (fallback < 0) fallback = int(k);
  }
  return fallback;
}

// The first stop of the unit holding stop `k`.
std::size_t UnitStart(const FocusStops& stops, std::size_t k) {
  while (k > 0 && stops[k].group != 0 && stops[k - 1].group == stops[k].group) --k;
  return k;
}

void Focus(HWND window) {
  ShowKeyboardCues(window);
  const bool outer = std::exchange(movingByKey, true);
  SetFocus(window);
  movingByKey = outer;
}

bool Tab(const FocusStops& stops, bool backwards) {
  const int at = FocusedStop(stops);
  if (at < 0) return FocusFirstStop(stops, backwards);
  // The units in order; from the one holding the focus, the next (or previous) that can take it.
  std::vector<std::size_t> units;
  for (std::size_t k = 0; k < stops.size(); ++k)
    if (k == UnitStart(stops, k)) units.push_back(k);
  const std::size_t here = UnitStart(stops, std::size_t(at));
  std::size_t index = 0;
  while (index < units.size() && units[index] != here) ++index;
  for (std::size_t step = 1; step <= units.size(); ++step) {
    const std::size_t next = backwards ? (index + units.size() - step % units.size()) % units.size()
                                       : (index + step) % units.size();
    const int landing = Landing(stops, units[next]);
    if (landing >= 0) {
      Focus(stops[std::size_t(landing)].window);
      return true;
    }
  }
  return true;
}

// Moves to `next` and, in a one-choice group, clicks it as a click would. The click may remake the page
// shown or the group's own state; the focus stays where the arrow put it.
void MoveInGroup(const FocusStop& next, bool oneChoice) {
  Focus(next.window);
  if (!oneChoice) return;
  SendButtonClick(next.window);
  if (IsWindow(next.window) && Usable(next) && GetFocus() != next.window) Focus(next.window);
}

bool Arrow(const FocusStops& stops, int at, UINT key) {
  const FocusStop& from = stops[std::size_t(at)];
  const std::size_t first = UnitStart(stops, std::size_t(at));
  std::size_t end = first;
  while (end < stops.size() && stops[end].group == from.group) ++end;
  const std::size_t count = end - first;
  const std::size_t offset = std::size_t(at) - first;
  const bool backwards = key == VK_LEFT || key == VK_UP;
  if (from.columns > 0 && (key == VK_UP || key == VK_DOWN)) {
    // A row up or down in the same column, past unavailable members; at the top or bottom row it stays,
    // as a grid of Windows' own does.
    const std::size_t row = std::size_t(from.columns);
    for (std::size_t k = offset; backwards ? k >= row : k + row < count;) {
      k = backwards ? k - row : k + row;
      if (Usable(stops[first + k])) {
        MoveInGroup(stops[first + k], from.oneChoice);
        return true;
      }
    }
    return true;
  }
  for (std::size_t step = 1; step < count; ++step) {
    const std::size_t next = first + (backwards ? (offset + count - step) % count : (offset + step) % count);
    if (Usable(stops[next])) {
      MoveInGroup(stops[next], from.oneChoice);
      return true;
    }
  }
  return true;
}

}  // namespace

bool FocusMovedByKey() { return movingByKey; }

int FocusedStop(const FocusStops& stops) {
  const HWND focus = GetFocus();
  if (!focus) return -1;
  for (std::size_t k = 0; k < stops.size(); ++k) {
    if (stops[k].window && (stops[k].window == focus || IsChild(stops[k].window, focus))) return int(k);
  }
  return -1;
}

HWND FirstStop(const FocusStops& stops) {
  for (std::size_t k = 0; k < stops.size(); ++k) {
    if (k != UnitStart(stops, k)) continue;
    if (const int landing = Landing(stops, k); landing >= 0) return stops[std::size_t(landing)].window;
  }
  return nullptr;
}

bool FocusFirstStop(const FocusStops& stops, bool backwards) {
  for (std::size_t step = 0; step < stops.size(); ++step) {
    const std::size_t k = backwards ? stops.size() - 1 - step : step;
    if (k != UnitStart(stops, k)) continue;
    if (const int landing = Landing(stops, k); landing >= 0) {
      Focus(stops[std::size_t(landing)].window);
      return true;
    }
  }
  return false;
}

bool NavigateByKey(const MSG& message, const FocusStops& stops) {
  if (stops.empty() || (message.message != WM_KEYDOWN && message.message != WM_KEYUP)) return false;
  const bool down = message.message == WM_KEYDOWN;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (control || alt) return false;
  const int at = FocusedStop(stops);
  switch (message.wParam) {
    case VK_TAB:
      return down ? Tab(stops, shift) : true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      // Only a group's arrows are ours; a slider or a list moves with its own.
      if (at < 0 || stops[std::size_t(at)].group == 0) return false;
      if (!down) return true;
      return Arrow(stops, at, UINT(message.wParam));
    case VK_SPACE:
    case VK_RETURN:
      // Only the key the focused button itself gets: a key sent to another window is that window's.
      if (at < 0 || stops[std::size_t(at)].window != GetFocus() || message.hwnd != GetFocus() || !IsButton(GetFocus()))
        return false;
      // The release clicks, as it does for a pressed button: a held key does not repeat the click. Only the
      // release of a press the button had: the release of the Enter that picked in a menu is no click.
      if (down) {
        pressed = {GetFocus(), message.wParam};
        return true;
      }
      if (pressed.window == GetFocus() && pressed.key == message.wParam && IsWindowEnabled(GetFocus())) {
        pressed = {};
        SendButtonClick(GetFocus());
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tarn::win
