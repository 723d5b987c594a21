// The tray icon stays in the notification area: added again after Explorer restarts ("TaskbarCreated"
// broadcast), and retried while the taskbar refuses it (at logon, before the taskbar is up).

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "win/app/tray_icon.h"
#include "win/shell/app_messages.h"
#include "windows/components_stage.h"

namespace {

using tarn::win::TrayIcon;

constexpr UINT kCallback = WM_APP + 7;

// A hidden top-level window (broadcasts reach only those) whose messages go to the icon first.
class OwnerWindow {
 public:
  explicit OwnerWindow(TrayIcon& tray) : tray_(tray) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TrayIconTestOwner";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              wc.hInstance, this);
  }
  ~OwnerWindow() { DestroyWindow(window_); }
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<OwnerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && self->tray_.HandleMessage(msg, wParam)) return 0;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  TrayIcon& tray_;
  HWND window_ = nullptr;
};

// Whether the notification area holds the owner's icon: only an icon it knows can be modified.
bool IconShown(HWND owner) {
  NOTIFYICONDATAW probe{};
  probe.cbSize = sizeof probe;
  probe.hWnd = owner;
  probe.uID = 0;
  probe.uFlags = NIF_TIP;
  wcscpy(probe.szTip, L"probe");
  return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

void RemoveBehindItsBack(HWND owner) {
  NOTIFYICONDATAW gone{};
  gone.cbSize = sizeof gone;
  gone.hWnd = owner;
  gone.uID = 0;
  Shell_NotifyIconW(NIM_DELETE, &gone);
}

int refusalsLeft = 0;
BOOL WINAPI RefusingNotify(DWORD message, PNOTIFYICONDATAW data) {
  if (message == NIM_ADD && refusalsLeft > 0) {
    --refusalsLeft;
    return FALSE;
  }
  return Shell_NotifyIconW(message, data);
}

}  // namespace

TEST(TrayIcon, ABroadcastTaskbarCreatedAddsTheIconAgain) {
  TrayIcon tray;
  OwnerWindow owner(tray);
  ASSERT_NE(owner.window(), nullptr);
  tray.Create(owner.window(), kCallback, LoadIconW(nullptr, IDI_APPLICATION), u"Tarn tray test");
  ASSERT_TRUE(tray.Added());
  ASSERT_TRUE(IconShown(owner.window()));

  // Explorer restarted: the new taskbar knows none of the old icons.
  RemoveBehindItsBack(owner.window());
  ASSERT_FALSE(IconShown(owner.window()));
  ASSERT_NE(tray.TaskbarCreatedMessage(), 0u);
  PostMessageW(HWND_BROADCAST, tray.TaskbarCreatedMessage(), 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return IconShown(owner.window()); }));
  EXPECT_TRUE(tray.Added());

  tray.Remove();
  EXPECT_FALSE(IconShown(owner.window()));
  // A program on its way out does not come back with the next Explorer.
  PostMessageW(HWND_BROADCAST, tray.TaskbarCreatedMessage(), 0, 0);
  PumpUntil([] { return false; }, 300);
  EXPECT_FALSE(IconShown(owner.window()));
}

TEST(TrayIcon, AnAddTheTaskbarRefusesIsRetried) {
  refusalsLeft = 2;
  TrayIcon tray(RefusingNotify);
  OwnerWindow owner(tray);
  tray.Create(owner.window(), kCallback, LoadIconW(nullptr, IDI_APPLICATION), u"Tarn tray test");
  EXPECT_FALSE(tray.Added());
  EXPECT_TRUE(tray.RetryRunning());
  EXPECT_TRUE(PumpUntil([&] { return tray.Added(); }, 3 * tarn::win::kTrayRetryPeriod + 2000));
  EXPECT_EQ(refusalsLeft, 0);
  EXPECT_FALSE(tray.RetryRunning());
  EXPECT_TRUE(IconShown(owner.window()));
  tray.Remove();
}
