#include "win/app/tray_icon.h"

#include <algorithm>

#include "win/shell/app_messages.h"

namespace tarn::win {

namespace {

template <std::size_t N>
void CopyBounded(wchar_t (&field)[N], std::u16string_view text) {
  const std::size_t count = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), count, field);
  field[count] = L'\0';
}

}  // namespace

TrayIcon::TrayIcon(NotifyFunction notify) : notify_(notify) {}

void TrayIcon::Create(HWND owner, UINT callbackMessage, HICON icon, std::u16string_view title, Balloon balloon) {
  record_ = NOTIFYICONDATAW{};
  record_.cbSize = sizeof(record_);
  record_.hWnd = owner;
  record_.uID = 0;
  record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  if (balloon == Balloon::Show) record_.uFlags |= NIF_INFO;
  record_.uCallbackMessage = callbackMessage;
  record_.hIcon = icon;
  CopyBounded(record_.szTip, title);
  CopyBounded(record_.szInfo, title);
  CopyBounded(record_.szInfoTitle, u"Running");
  record_.uTimeout = 5000;
  record_.dwInfoFlags = NIIF_INFO;
  created_ = true;

  // An elevated window hears a process with lower rights (Explorer) only for the messages it lets through.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  for (UINT message : {taskbarCreated_, callbackMessage}) {
    if (message != 0) ChangeWindowMessageFilterEx(owner, message, MSGFLT_ALLOW, nullptr);
  }
  Add(false);
}

void TrayIcon::Add(bool again) {
  // An add can report a timeout although Explorer did add the icon, and then every later add of it fails: an
  // add tried again first modifies the icon, which succeeds just when Explorer holds it. That icon came with
  // the first add's balloon, so the modify carries none.
  bool added = false;
  if (again) {
    NOTIFYICONDATAW quiet = record_;
    quiet.uFlags &= ~static_cast<UINT>(NIF_INFO);
    added = notify_(NIM_MODIFY, &quiet) != FALSE;
  }
  added_ = added || notify_(NIM_ADD, &record_) != FALSE;
  if (added_) {
    // The balloon belongs to the start; an icon added again later comes back quietly.
    record_.uFlags &= ~static_cast<UINT>(NIF_INFO);
    if (retryRunning_) KillTimer(record_.hWnd, kTrayRetryTimer);
    retryRunning_ = false;
  } else if (!retryRunning_) {
    retryRunning_ = SetTimer(record_.hWnd, kTrayRetryTimer, kTrayRetryPeriod, nullptr) != 0;
  }
}

void TrayIcon::SetIcon(HICON icon) {
  record_.hIcon = icon;
  if (!added_) return;
  // In place: adding an icon that is still there fails.
  NOTIFYICONDATAW change = record_;
  change.uFlags = NIF_ICON;
  notify_(NIM_MODIFY, &change);
}

void TrayIcon::Remove() {
  if (retryRunning_) KillTimer(record_.hWnd, kTrayRetryTimer);
  retryRunning_ = false;
  if (added_) notify_(NIM_DELETE, &record_);
  added_ = false;
  created_ = false;
}

void TrayIcon::ShowBalloon(std::u16string_view title, std::u16string_view text) {
  if (!added_) return;
  // A copy: the kept record re-adds the icon quietly, without this balloon.
  NOTIFYICONDATAW notice = record_;
  notice.uFlags = NIF_INFO;
  CopyBounded(notice.szInfo, text);
  CopyBounded(notice.szInfoTitle, title);
  notice.dwInfoFlags = NIIF_WARNING;
  notify_(NIM_MODIFY, &notice);
}

bool TrayIcon::HandleMessage(UINT message, WPARAM wParam) {
  if (!created_) return false;
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // A new Explorer has no icon of ours, whatever the old one had: the modify fails and the icon is added.
    Add(true);
    return true;
  }
  if (message == WM_TIMER && wParam == kTrayRetryTimer) {
    Add(true);
    return true;
  }
  return false;
}

}  // namespace tarn::win
