#pragma once
// The program's icon in the notification area, kept there: added again when Explorer restarts (it tells
// every top-level window with the registered "TaskbarCreated" message, and a new Explorer knows no icon of
// the old one), and retried every 2 s when an add fails because the taskbar is not up yet, as at logon. An add
// tried again first modifies the icon, in case Explorer holds it already.

#include <windows.h>
#include <shellapi.h>

#include <string_view>

namespace tarn::win {

class TrayIcon {
 public:
  // Shell_NotifyIconW, or a stand-in that fails for tests.
  using NotifyFunction = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
  explicit TrayIcon(NotifyFunction notify = Shell_NotifyIconW);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Whether the first add shows the "Running" balloon. A start at logon stays quiet: Windows 10 and 11 keep
  // the balloon as a notification, one at every logon.
  enum class Balloon { Show, Quiet };

  // Fills the record (icon id 0, callback message, icon, tip and the "Running" balloon, both `title`) and
  // adds the icon; the balloon, when asked for, shows with the first add only. Also lets the owner hear
  // "TaskbarCreated" and the callback from Explorer, which runs with lower rights than this program may.
  void Create(HWND owner, UINT callbackMessage, HICON icon, std::u16string_view title, Balloon balloon);
  // Shows another icon (one for a new display scale) in place of the current one.
  void SetIcon(HICON icon);
  void Remove();
  // A notice from the icon while the window waits hidden; nothing when the icon is not there.
  void ShowBalloon(std::u16string_view title, std::u16string_view text);
  bool Added() const { return added_; }
  bool RetryRunning() const { return retryRunning_; }
  UINT TaskbarCreatedMessage() const { return taskbarCreated_; }

  // For the owner's window procedure: true when the message was the icon's ("TaskbarCreated", the retry
  // timer) and is handled.
  bool HandleMessage(UINT message, WPARAM wParam);

 private:
  void Add(bool again);

  NotifyFunction notify_;
  NOTIFYICONDATAW record_{};
  UINT taskbarCreated_ = 0;
  bool created_ = false;
  bool added_ = false;
  bool retryRunning_ = false;
};

}  // namespace tarn::win
