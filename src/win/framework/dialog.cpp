#include "win/framework/dialog.h"

#include "win/framework/accessible.h"

#include <cstring>
#include <vector>

#include "win/framework/win_util.h"

namespace tarn::win {

namespace {

// The template's style word: DLGTEMPLATEEX starts with version 1 and signature 0xFFFF, DLGTEMPLATE with it.
DWORD* TemplateStyle(std::vector<BYTE>& data) {
  if (data.size() >= 16) {
    WORD version, signature;
    std::memcpy(&version, data.data(), 2);
    std::memcpy(&signature, data.data() + 2, 2);
    if (version == 1 && signature == 0xFFFF) return reinterpret_cast<DWORD*>(data.data() + 12);
  }
  if (data.size() >= 4) return reinterpret_cast<DWORD*>(data.data());
  return nullptr;
}

}  // namespace

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;  // everything else reaches the object through its window procedure
  auto* self = reinterpret_cast<CDialog*>(lParam);
  if (!self || !self->Attach(window)) return TRUE;
  BOOL result = self->OnInitDialog();
  if (self->hwnd_ == window && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
    // FALSE: the focus is set (OnInitDialog set it itself, or its first stop has it).
    if (!result) {
      InitKeyboardCues(window);
    } else if (self->StartOnFirstStop()) {
      result = FALSE;
    }
  }
  return result;
}

bool CDialog::StartOnFirstStop() {
  InitKeyboardCues(hwnd_);
  FocusStops stops;
  AppendFocusStops(stops);
  const HWND first = FirstStop(stops);
  if (!first) return false;
  ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  return true;
}

bool CDialog::Create(HWND parent) {
  if (hwnd_) return false;
  if (parent) parent_ = parent;
  modal_ = false;
  ended_ = false;
  HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent_,
                                   &StaticDialogProc, reinterpret_cast<LPARAM>(this));
  return window != nullptr && hwnd_ == window;
}

INT_PTR CDialog::DoModal() {
  if (hwnd_) return -1;
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(templateId_), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const BYTE* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!bytes) return -1;
  // Own aligned copy, created hidden; the loop shows it.
  std::vector<BYTE> copy(bytes, bytes + SizeofResource(module, resource));
  DWORD* style = TemplateStyle(copy);
  if (!style) return -1;
  const bool showWhenIdle = (*style & WS_VISIBLE) != 0;
  *style &= ~static_cast<DWORD>(WS_VISIBLE);

  modal_ = true;
  ended_ = false;
  result_ = IDCANCEL;
  HWND window = CreateDialogIndirectParamW(module, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), parent_,
                                           &StaticDialogProc, reinterpret_cast<LPARAM>(this));
  if (!window) {
    modal_ = false;
    return -1;
  }
  // An owner that was disabled already (by a run further out) is left for that run to enable.
  const bool ownerDisabledHere = parent_ && ::IsWindowEnabled(parent_);
  if (ownerDisabledHere) ::EnableWindow(parent_, FALSE);
  bool showPending = showWhenIdle && !startHidden_;
  startHidden_ = false;
  MSG message;
  while (!ended_ && hwnd_) {
    if (showPending && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      ::ShowWindow(hwnd_, SW_SHOWNORMAL);
      showPending = false;
      continue;
    }
    const NextInQueue next = NextMessageOr(wakeHandle_, message);
    if (next == NextInQueue::Signalled) {
      ::PostMessageW(hwnd_, wakeMessage_, 0, 0);
      continue;
    }
    if (next == NextInQueue::Failed && wakeHandle_) {
      // A handle closed under the loop: the queue alone from now on.
      wakeHandle_ = nullptr;
      continue;
    }
    if (next == NextInQueue::Failed) break;
    if (next == NextInQueue::Quit) {
      // Leave the quit for the loop outside.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    PumpMessage(&message);
  }
  // The owner comes back before this window goes, so the activation returns to it.
  if (parent_) {
    if (ownerDisabledHere) ::EnableWindow(parent_, TRUE);
    if (hwnd_ && GetActiveWindow() == hwnd_) SetActiveWindow(parent_);
  }
  if (hwnd_) ::DestroyWindow(hwnd_);
  modal_ = false;
  return result_;
}

void CDialog::EndDialog(INT_PTR result) {
  result_ = result;
  ended_ = true;
  if (modal_) {
    if (hwnd_) ::ShowWindow(hwnd_, SW_HIDE);
    ::PostMessageW(nullptr, WM_NULL, 0, 0);  // wake the modal loop
  } else if (hwnd_) {
    ::DestroyWindow(hwnd_);
  }
}

bool CDialog::PreTranslateMessage(MSG* message) {
  if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST || !hwnd_) return false;
  return IsDialogMessageW(hwnd_, message) != FALSE;
}

bool CDialog::OnNavigationKey(MSG* message) {
  FocusStops stops;
  AppendFocusStops(stops);
  if (NavigateByKey(*message, stops)) return true;
  if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) return OnEscapeKey();
  if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && FocusedStop(stops) >= 0) return OnEnterKey();
  return false;
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != BN_CLICKED) return false;
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY && modal_ && !ended_) {
    // Destroyed from outside: the modal run ends with cancel.
    ended_ = true;
    ::PostMessageW(nullptr, WM_NULL, 0, 0);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CPaintedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto painted = PaintMessage(hwnd_, message, wParam, [this](HDC dc) { DoPaint(dc); })) return *painted;
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
