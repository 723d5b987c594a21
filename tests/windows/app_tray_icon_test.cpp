// The tray icon stays in the notification area: added again after Explorer restarts ("TaskbarCreated"
// broadcast), and retried while the taskbar refuses it (at logon, before the taskbar is up) or after an add
// that timed out although Explorer took the icon. The "Running" balloon shows once, and never at a start at
// logon.

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "win/app/tray_icon.h"
#include "win/shell/app_messages.h"
#include "windows/components_stage.h"

namespace {

using tarn::win::TrayIcon;
using Balloon = TrayIcon::Balloon;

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

// An Explorer run by a script: it holds the one icon or none, fails an add of an icon it holds and a modify of
// one it does not (as the real one does), and counts the balloons it shows.
struct ScriptedExplorer {
  int refusals = 0;  // adds refused before the taskbar is up
  int timeouts = 0;  // adds done but answered FALSE, as when Explorer is too busy to answer in time
  bool holdsIcon = false;
  int balloons = 0;
};
ScriptedExplorer explorer;

BOOL WINAPI ScriptedNotify(DWORD message, PNOTIFYICONDATAW data) {
  const int balloon = (data->uFlags & NIF_INFO) != 0 ? 1 : 0;
  switch (message) {
    case NIM_ADD:
      if (explorer.holdsIcon) return FALSE;
      if (explorer.refusals > 0) {
        --explorer.refusals;
        return FALSE;
      }
      explorer.holdsIcon = true;
      explorer.balloons += balloon;
      if (explorer.timeouts > 0) {
        --explorer.timeouts;
        return FALSE;
      }
      return TRUE;
    case NIM_MODIFY:
      if (!explorer.holdsIcon) return FALSE;
      explorer.balloons += balloon;
      return TRUE;
    case NIM_DELETE: {
      const bool held = explorer.holdsIcon;
      explorer.holdsIcon = false;
      return held ? TRUE : FALSE;
    }
  }
  return FALSE;
}

// An icon whose owner talks to the scripted Explorer; the retry timer's ticks are handed to it one by one.
class ScriptedTray : public ::testing::Test {
 protected:
  void SetUp() override { explorer = ScriptedExplorer{}; }
  void TearDown() override { tray_.Remove(); }

  void Create(Balloon balloon) {
    ASSERT_NE(owner_.window(), nullptr);
    tray_.Create(owner_.window(), kCallback, LoadIconW(nullptr, IDI_APPLICATION), u"Tarn tray test", balloon);
  }
  // Ticks of the retry timer until the icon is added (at most `most`); how many it took.
  int TicksUntilAdded(int most) {
    int ticks = 0;
    while (!tray_.Added() && ticks < most) {
      EXPECT_TRUE(tray_.HandleMessage(WM_TIMER, tarn::win::kTrayRetryTimer));
      ++ticks;
    }
    return ticks;
  }

  TrayIcon tray_{ScriptedNotify};
  OwnerWindow owner_{tray_};
};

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
  tray.Create(owner.window(), kCallback, LoadIconW(nullptr, IDI_APPLICATION), u"Tarn tray test", Balloon::Show);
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
  tray.Create(owner.window(), kCallback, LoadIconW(nullptr, IDI_APPLICATION), u"Tarn tray test", Balloon::Show);
  EXPECT_FALSE(tray.Added());
  EXPECT_TRUE(tray.RetryRunning());
  EXPECT_TRUE(PumpUntil([&] { return tray.Added(); }, 3 * tarn::win::kTrayRetryPeriod + 2000));
  EXPECT_EQ(refusalsLeft, 0);
  EXPECT_FALSE(tray.RetryRunning());
  EXPECT_TRUE(IconShown(owner.window()));
  tray.Remove();
}

TEST_F(ScriptedTray, EachExplorerEndsWithTheIconAddedAndTheRetryStopped) {
  struct Case {
    const char* explorer;
    int refusals;
    int timeouts;
    Balloon balloon;
    int ticks;     // of the retry timer until the icon is in
    int balloons;  // shown by Explorer
  };
  const Case cases[] = {
      {"takes the first add", 0, 0, Balloon::Show, 0, 1},
      {"refuses two adds before the taskbar is up", 2, 0, Balloon::Show, 2, 1},
      {"takes the first add but answers with a timeout", 0, 1, Balloon::Show, 1, 1},
      {"refuses an add, then takes one with a timeout", 1, 1, Balloon::Show, 2, 1},
      {"takes the first add, at logon", 0, 0, Balloon::Quiet, 0, 0},
      {"refuses two adds, at logon", 2, 0, Balloon::Quiet, 2, 0},
      {"answers the first add with a timeout, at logon", 0, 1, Balloon::Quiet, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explorer);
    explorer = ScriptedExplorer{c.refusals, c.timeouts};
    Create(c.balloon);
    EXPECT_EQ(tray_.RetryRunning(), c.ticks > 0);
    EXPECT_EQ(TicksUntilAdded(c.ticks + 3), c.ticks);
    EXPECT_TRUE(tray_.Added());
    EXPECT_FALSE(tray_.RetryRunning());
    EXPECT_TRUE(explorer.holdsIcon);
    EXPECT_EQ(explorer.balloons, c.balloons);
    tray_.Remove();
    EXPECT_FALSE(explorer.holdsIcon);
  }
}

TEST_F(ScriptedTray, TaskbarCreatedLeavesTheIconInWithoutABalloon) {
  struct Case {
    const char* explorer;
    bool holdsIcon;  // when "TaskbarCreated" comes
  };
  const Case cases[] = {
      {"a new Explorer without the icon", false},
      {"an Explorer that still holds the icon", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explorer);
    explorer = ScriptedExplorer{};
    Create(Balloon::Show);
    ASSERT_TRUE(tray_.Added());
    ASSERT_NE(tray_.TaskbarCreatedMessage(), 0u);
    explorer.holdsIcon = c.holdsIcon;
    EXPECT_TRUE(tray_.HandleMessage(tray_.TaskbarCreatedMessage(), 0));
    EXPECT_TRUE(tray_.Added());
    EXPECT_FALSE(tray_.RetryRunning());
    EXPECT_TRUE(explorer.holdsIcon);
    EXPECT_EQ(explorer.balloons, 1) << "the balloon belongs to the start";
    tray_.Remove();
  }
}

// A notice while the window waits hidden (a write of the program's own that failed) is one balloon from the
// icon, with its text; without the icon there is nothing to show it from, and the icon's own record keeps no
// balloon for a later add.
TEST_F(ScriptedTray, ANoticeIsOneBalloonFromTheIconAndOnlyWhileItIsThere) {
  Create(Balloon::Quiet);
  ASSERT_TRUE(tray_.Added());
  tray_.ShowBalloon(u"Kelvo Tarn Mouse", u"The mouse did not take the settings.");
  EXPECT_EQ(explorer.balloons, 1);
  EXPECT_TRUE(tray_.HandleMessage(tray_.TaskbarCreatedMessage(), 0));
  EXPECT_EQ(explorer.balloons, 1) << "the notice is not repeated when the icon comes back";
  tray_.Remove();
  tray_.ShowBalloon(u"Kelvo Tarn Mouse", u"The mouse did not take the settings.");
  EXPECT_EQ(explorer.balloons, 1) << "no icon, no balloon";
}
