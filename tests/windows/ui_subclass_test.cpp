// The chain of our handlers on a window's messages: order, passing on, handlers taken out or added while a
// message runs, messages inside messages, the window's own procedure given back, and windows that go while
// a handler runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win/framework/subclass.h"

using namespace tarn::win;

namespace {

// Note writes a message as its offset from WM_USER, so these two show as 7 and 8 in heard.
constexpr UINT kProbe = WM_USER + 7;
constexpr UINT kNested = WM_USER + 8;

// What each handler and the window's own procedure heard, in order: "A7" is handler A on kProbe.
std::vector<std::string> heard;
// What a handler does on kProbe before it passes the message on.
enum Action : DWORD_PTR { Pass, RemoveSelf, RemoveA, AddC, SendNested, Destroy, Swallow };

LRESULT CALLBACK Handler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR action);

void Note(char who, UINT message) { heard.push_back(std::string(1, who) + std::to_string(message - WM_USER)); }

// The id doubles as the handler's letter, and the action is the data given to AddSubclass.
// Messages other than the two probes go straight on unrecorded, so ordinary window traffic never
// shows in heard.
LRESULT CALLBACK Handler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR action) {
  if (message != kProbe && message != kNested) return NextSubclass(window, message, wParam, lParam);
  Note(static_cast<char>(id), message);
  if (message == kProbe) {
    switch (action) {
      // After a removal, an addition or a nested send, the handler still passes the message on,
      // which the chain cases expect to see.
      case RemoveSelf: RemoveSubclass(window, &Handler, id); break;
      case RemoveA: RemoveSubclass(window, &Handler, 'A'); break;
      case AddC: AddSubclass(window, &Handler, 'C', Pass); break;
      case SendNested: SendMessageW(window, kNested, 0, 0); break;
      // Destroy and Swallow end the message here without NextSubclass, so older handlers and the
      // window's own procedure never hear it.
      case Destroy: DestroyWindow(window); return 0;
      case Swallow: return 0;
      default: break;
    }
  }
  return NextSubclass(window, message, wParam, lParam);
}

LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe || message == kNested) {
    Note('W', message);
    // The fixed answer lets a test see the window procedure's result come back through every
    // handler.
    return 42;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class SubclassChain : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &OwnProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarnSubclassProbe";
    // In later tests the class already exists and registering it again fails, so only the created
    // window is checked.
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // A handler may already have destroyed the window.
    if (IsWindow(window)) DestroyWindow(window);
  }
  // A (older) and B (newer) on the window, each doing what it is told on kProbe.
  void AddAB(Action a, Action b) {
    // A is added first, so B, the newer one, hears each message before A.
    ASSERT_TRUE(AddSubclass(window, &Handler, 'A', a));
    ASSERT_TRUE(AddSubclass(window, &Handler, 'B', b));
  }
  std::vector<std::string> Probe() {
    heard.clear();
    SendMessageW(window, kProbe, 0, 0);
    return heard;
  }
  using Heard = std::vector<std::string>;
  HWND window = nullptr;
};

TEST_F(SubclassChain, NewestFirstThenTheWindowsOwnProcedure) {
  AddAB(Pass, Pass);
  EXPECT_EQ(SendMessageW(window, kProbe, 0, 0), 42) << "the window procedure's answer comes back";
  EXPECT_EQ(heard, (Heard{"B7", "A7", "W7"}));
  DWORD_PTR data = 99;
  // FindSubclass overwrites the 99 with A's data and finds nothing for C, which was never added.
  EXPECT_TRUE(FindSubclass(window, &Handler, 'A', &data));
  EXPECT_EQ(data, DWORD_PTR(Pass));
  EXPECT_FALSE(FindSubclass(window, &Handler, 'C', &data));

  // Added again: the same place in the chain, new data.
  ASSERT_TRUE(AddSubclass(window, &Handler, 'A', Swallow));
  // A keeps its place behind B but now swallows the probe, so the window's own procedure no longer
  // hears it.
  EXPECT_EQ(Probe(), (Heard{"B7", "A7"}));
}

TEST_F(SubclassChain, ChangesWhileAMessageRunsAndMessagesInsideMessages) {
  struct Case {
    const char* what;
    Action a, b;
    Heard first, second;
  };
  const Case cases[] = {
      {"B takes itself out and still passes on", Pass, RemoveSelf, {"B7", "A7", "W7"}, {"A7", "W7"}},
      {"A, the oldest, takes itself out", RemoveSelf, Pass, {"B7", "A7", "W7"}, {"B7", "W7"}},
      {"B takes A out before the message reaches it", Pass, RemoveA, {"B7", "W7"}, {"B7", "W7"}},
      {"C added by B waits for the next message", Pass, AddC, {"B7", "A7", "W7"}, {"C7", "B7", "A7", "W7"}},
      {"a message sent inside B's passes the whole chain, then B's goes on",
       Pass, SendNested, {"B7", "B8", "A8", "W8", "A7", "W7"}, {"B7", "B8", "A8", "W8", "A7", "W7"}},
      {"A's nested message while B's handler is out of the way", SendNested, Pass,
       {"B7", "A7", "B8", "A8", "W8", "W7"}, {"B7", "A7", "B8", "A8", "W8", "W7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every handler is taken out first, whether present or not, so each case starts from an empty
    // chain. The second probe shows what the first one's changes left behind.
    RemoveSubclass(window, &Handler, 'A');
    RemoveSubclass(window, &Handler, 'B');
    RemoveSubclass(window, &Handler, 'C');
    AddAB(c.a, c.b);
    EXPECT_EQ(Probe(), c.first);
    EXPECT_EQ(Probe(), c.second);
  }
}

TEST_F(SubclassChain, TheWindowsProcedureComesBackWithTheLastHandler) {
  // Adding the first handler replaces the window's procedure. Once B has taken itself out during
  // the probe and A is removed, the original procedure is back and GWLP_USERDATA is 0 again.
  const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  AddAB(Pass, RemoveSelf);
  EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  Probe();
  RemoveSubclass(window, &Handler, 'A');
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
  EXPECT_EQ(Probe(), (Heard{"W7"}));
  // And a chain can start again.
  ASSERT_TRUE(AddSubclass(window, &Handler, 'A', Pass));
  EXPECT_EQ(Probe(), (Heard{"A7", "W7"}));
}

TEST_F(SubclassChain, TakenUserDataOrAnotherProcessesWindowGetsNoChain) {
  // While GWLP_USERDATA already holds a value, AddSubclass refuses and leaves both the procedure
  // and that value as they were.
  SetWindowLongPtrW(window, GWLP_USERDATA, 1234);
  const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  EXPECT_FALSE(AddSubclass(window, &Handler, 'A', Pass));
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 1234);
  EXPECT_EQ(Probe(), (Heard{"W7"}));

  // The desktop belongs to no window of ours.
  EXPECT_FALSE(AddSubclass(GetDesktopWindow(), &Handler, 'A', Pass));
  EXPECT_FALSE(FindSubclass(GetDesktopWindow(), &Handler, 'A', nullptr));
  EXPECT_FALSE(AddSubclass(nullptr, &Handler, 'A', Pass));
}

TEST_F(SubclassChain, AWindowDestroyedInsideAHandler) {
  // B destroys the window and returns at once, so A never hears the probe, and the dead handle has
  // no chain left to find.
  AddAB(Pass, Destroy);
  EXPECT_EQ(Probe(), (Heard{"B7"}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(FindSubclass(window, &Handler, 'A', nullptr));
}

}  // namespace
