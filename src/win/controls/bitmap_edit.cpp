/*
 * A borderless edit that takes its background from a copied area of a picture and, when it has
 * ES_NUMBER, pins the typed value to the range minimumValue..maximumValue. Each change is posted
 * to the parent.
 */
#include "win/controls/bitmap_edit.h"

#include <cwchar>
#include <string>

#include "win/controls/control_messages.h"

namespace tarn::win {

bool CBitmapEdit::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  if (!CEdit::Create(style, rect, parent, id)) return false;
  SendMessage(EM_LIMITTEXT, 256);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Fonts().Get(TextKind::Edit, ScaleOf(hwnd_).Dpi())), TRUE);
  // Borders and edge are removed so the copied picture is the only frame; SWP_FRAMECHANGED makes
  // the frame change take effect.
  ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  return true;
}

void CBitmapEdit::SetBackground(HBITMAP picture, int left, int top, int width, int height) {
  // The copy and its brush are built before either member is replaced, so a failure keeps the old
  // background; the brush paints from the kept copy.
  Bitmap copy = CopyBitmapArea(picture, left, top, width, height);
  if (!copy) return;
  Brush brush(CreatePatternBrush(copy.Get()));
  if (!brush) return;
  backgroundImage_ = std::move(copy);
  backgroundBrush_ = std::move(brush);
  if (hwnd_) Invalidate(true);
}

void CBitmapEdit::OnTextChanged() {
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_NUMBER) {
    // Digits only; a number too large for 32 bits counts as above any maximum.
    std::wstring text = GetWindowText();
    unsigned long long number = 0;
    // Digits are read up to the first non-digit, so "12a3" reads as 12. Once past 0xFFFFFFFF the
    // value is pinned at 2^32; the next digit makes it larger again and it is pinned again, so the
    // 64-bit sum never overflows.
    for (wchar_t c : text) {
      if (c < L'0' || c > L'9') break;
      number = number * 10 + static_cast<unsigned>(c - L'0');
      if (number > 0xFFFFFFFFull) number = 0xFFFFFFFFull + 1;
    }
    // Empty text reads as 0. With the default range 0..10, "25" is above and becomes "10".
    const bool below = number < minimumValue, above = number > maximumValue;
    if (below || above) {
      wchar_t replacement[16];
      std::swprintf(replacement, 16, L"%d", static_cast<int>(below ? minimumValue : maximumValue));
      SetWindowText(replacement);
      // The first call clears the selection and the second puts the caret after the replaced text.
      SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
      SendMessage(EM_SETSEL, std::wcslen(replacement), std::wcslen(replacement));
    }
  }
  if (HWND parent = GetParent()) {
    ::PostMessageW(parent, EditChangeMessage, reinterpret_cast<WPARAM>(hwnd_), GetDlgCtrlID(hwnd_));
  }
  Invalidate(true);
}

bool CBitmapEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // Without a picture, returning false leaves the colours to the default handling.
      if (!backgroundBrush_) return false;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kTextColour);
      SetBkColor(dc, kTextColour);
      SetBkMode(dc, TRANSPARENT);
      *result = reinterpret_cast<LRESULT>(backgroundBrush_.Get());
      return true;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) != EN_CHANGE) return false;
      OnTextChanged();
      *result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace tarn::win
