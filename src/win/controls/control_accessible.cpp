/*
 * Builds an AccessibleDescription for each kind of skinned control and registers it with
 * MakeAccessible against the control's window handle. Names, values, states and list items are
 * lambdas that query the window each time a reader asks, so what is heard follows the control as
 * it is now. Button state comes from BM_GETSTATE and the skinned button's IsChecked, list rows
 * come from LB_ messages, and edit and slider values come from the window text and the thumb
 * position. Pictures and a slider's thumb are registered as hidden. List children are numbered
 * from 1, with 0 standing for no child.
 */
#include "win/controls/control_accessible.h"

#include <string>
#include <utility>

#include "win/framework/accessible.h"

namespace tarn::win {

namespace {

// False for a window with no CWnd or whose CWnd is not a CSkinButton, so a plain button never
// reports checked.
bool Checked(HWND button) {
  const auto* skinned = dynamic_cast<const CSkinButton*>(CWnd::FromHandle(button));
  return skinned && skinned->IsChecked();
}

// The buffer has room for the terminator LB_GETTEXT writes and is then trimmed to the count
// copied; a failing or zero-length row gives an empty string.
std::wstring ListRowText(HWND list, int row) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(row), 0);
  if (length == LB_ERR || length <= 0) return {};
  std::wstring text(std::size_t(length) + 1, L'\0');
  const LRESULT copied = SendMessageW(list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : std::size_t(copied));
  return text;
}

// A control that takes the focus, with its name and, for some, its value (a slider's number, an edit's text).
AccessibleDescription FocusableControl(long role, TextSource name, TextSource value = {}) {
  AccessibleDescription d;
  d.name = std::move(name);
  d.role = role;
  d.focusable = true;
  d.value = std::move(value);
  return d;
}

}  // namespace

void DescribeButton(HWND button, ButtonRole role, TextSource name, TextSource description) {
  AccessibleDescription d;
  if (role == ButtonRole::Picture) {
    d.hidden = true;
    MakeAccessible(button, std::move(d));
    return;
  }
  d.name = std::move(name);
  d.description = std::move(description);
  d.focusable = true;
  switch (role) {
    case ButtonRole::CheckBox: d.role = ROLE_SYSTEM_CHECKBUTTON; break;
    case ButtonRole::Radio: d.role = ROLE_SYSTEM_RADIOBUTTON; break;
    case ButtonRole::PageTab: d.role = ROLE_SYSTEM_PAGETAB; break;
    default: d.role = ROLE_SYSTEM_PUSHBUTTON; break;
  }
  // Evaluated on every query. A page tab reports selected rather than checked, and a push button
  // reports only pressed.
  d.state = [button, role] {
    long state = 0;
    if (SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) state |= STATE_SYSTEM_PRESSED;
    const bool checked = Checked(button);
    if (role == ButtonRole::PageTab) {
      state |= STATE_SYSTEM_SELECTABLE | (checked ? STATE_SYSTEM_SELECTED : 0);
    } else if (role == ButtonRole::CheckBox || role == ButtonRole::Radio) {
      if (checked) state |= STATE_SYSTEM_CHECKED;
    }
    return state;
  };
  // The words readers say for the action; Windows' own controls use the same ones.
  d.defaultAction = [button, role]() -> std::wstring {
    switch (role) {
      case ButtonRole::CheckBox: return Checked(button) ? L"Uncheck" : L"Check";
      case ButtonRole::Radio: return L"Check";
      case ButtonRole::PageTab: return L"Switch";
      default: return L"Press";
    }
  };
  d.doDefault = [button] { PostButtonClick(button); };
  MakeAccessible(button, std::move(d));
}

void DescribeButton(CSkinButton& button, ButtonRole role, TextSource name, TextSource description) {
  DescribeButton(button.GetSafeHwnd(), role, std::move(name), std::move(description));
}

void DescribeSlider(CPngHSliderBar& slider, TextSource name) {
  // The value lambda holds a raw pointer to the thumb, so the slider must outlive any query of its
  // value.
  CPngHSlider* thumb = &slider.thumb;
  MakeAccessible(slider.GetSafeHwnd(), FocusableControl(ROLE_SYSTEM_SLIDER, std::move(name),
                                                        [thumb] { return std::to_wstring(thumb->GetPos()); }));
  // The thumb is part of the slider, not a control of its own.
  AccessibleDescription part;
  part.hidden = true;
  MakeAccessible(slider.thumb.GetSafeHwnd(), std::move(part));
}

void DescribeList(HWND list, TextSource name) {
  AccessibleDescription d = FocusableControl(ROLE_SYSTEM_LIST, std::move(name));
  d.itemCount = [list] {
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // LB_ERR counts as no rows.
    return count == LB_ERR ? 0 : int(count);
  };
  d.item = [list](int child) {
    AccessibleItem item;
    // Child ids start at 1, so child 1 is row 0.
    const int row = child - 1;
    item.name = ListRowText(list, row);
    item.role = ROLE_SYSTEM_LISTITEM;
    item.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // Only the current selection is marked selected, and it is marked focused only while the list
    // itself has the keyboard focus.
    if (SendMessageW(list, LB_GETCURSEL, 0, 0) == row) {
      item.state |= STATE_SYSTEM_SELECTED;
      if (GetFocus() == list) item.state |= STATE_SYSTEM_FOCUSED;
    }
    RECT r{};
    // Screen bounds are filled only when the row has a rectangle; otherwise item.screen keeps its
    // default.
    if (SendMessageW(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r)) != LB_ERR) {
      RECT client{};
      GetClientRect(list, &client);
      // A row scrolled out of the list is there, but not to be seen.
      RECT seen{};
      if (!IntersectRect(&seen, &r, &client)) item.state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
      // Treats the RECT as two POINTs so that both corners go from list-client to screen
      // coordinates.
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
      item.screen = r;
    }
    return item;
  };
  d.focusedItem = [list] {
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Example: with the focus on the list and row 2 selected this gives child 3; with no focus or
    // no selection it gives 0.
    return GetFocus() == list && row != LB_ERR ? int(row) + 1 : 0;
  };
  MakeAccessible(list, std::move(d));
}

void DescribeDialog(HWND dialog, TextSource name, TextSource description, TextSource value) {
  AccessibleDescription d;
  d.name = std::move(name);
  d.description = std::move(description);
  d.value = std::move(value);
  d.role = ROLE_SYSTEM_DIALOG;
  d.namesWindow = true;
  MakeAccessible(dialog, std::move(d));
}

void DescribeField(HWND edit, TextSource name) {
  // Reads the text on each query, allowing one extra character for the terminator and cutting to
  // the count GetWindowTextW returns (0 on failure).
  MakeAccessible(edit, FocusableControl(ROLE_SYSTEM_TEXT, std::move(name), [edit] {
                   const int length = GetWindowTextLengthW(edit);
                   std::wstring text(std::size_t(length) + 1, L'\0');
                   text.resize(std::size_t(GetWindowTextW(edit, text.data(), length + 1)));
                   return text;
                 }));
}

}  // namespace tarn::win
