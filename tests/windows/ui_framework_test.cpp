// The window layer under Wine: GDI ownership, binding, reflection, the key filter chain and dialogs.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/util/pixel_runs.h"
#include "win/framework/dialog.h"
#include "win/framework/gdi.h"
#include "win/framework/win_util.h"
#include "win/framework/wnd.h"
#include "win/res/resource.h"
#include "windows/ui_test_support.h"

using namespace tarn::win;

namespace {

// GetObjectType returns 0 for a handle that is no longer a live GDI object, which is how the tests
// see a deletion.
bool IsLiveGdi(HGDIOBJ object) { return GetObjectType(object) != 0; }

TEST(GdiOwnership, OwnerDeletesMoveTransfersReleaseForgets) {
  HBITMAP raw = CreateBitmap(4, 4, 1, 32, nullptr);
  {
    Bitmap owner(raw);
    // Moving leaves the source empty, so at the end of the scope only the moved-to owner deletes
    // the bitmap.
    Bitmap moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.Get(), raw);
    EXPECT_TRUE(IsLiveGdi(raw));
  }
  EXPECT_FALSE(IsLiveGdi(raw)) << "the last owner deletes";

  HBRUSH kept = CreateSolidBrush(RGB(1, 2, 3));
  { Brush owner(kept); EXPECT_EQ(owner.Release(), kept); }
  EXPECT_TRUE(IsLiveGdi(kept)) << "released handles are not deleted";
  DeleteObject(kept);

  HPEN first = CreatePen(PS_SOLID, 1, 0), second = CreatePen(PS_SOLID, 2, 0);
  Pen pen(first);
  // Move assignment deletes the handle held before taking the new one.
  pen = Pen(second);
  EXPECT_FALSE(IsLiveGdi(first)) << "assignment deletes what was held";
  // Resetting to the handle already held must keep it, or the owner would go on holding a deleted
  // handle.
  pen.Reset(second);  // same handle again must not delete it
  EXPECT_TRUE(IsLiveGdi(second));
}

TEST(GdiOwnership, SelectScopeRestoresAndDcsAreFreed) {
  MemoryDc dc;
  ASSERT_TRUE(dc);
  HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BITMAP);
  Bitmap bitmap(CreateBitmap(2, 2, 1, 32, nullptr));
  {
    SelectScope select(dc.Get(), bitmap.Get());
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
  }
  // When the scope ends, the bitmap selected before it is back in the DC.
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), original);

  HDC raw;
  { MemoryDc scoped; raw = scoped.Get(); EXPECT_TRUE(IsLiveGdi(raw)); }
  EXPECT_FALSE(IsLiveGdi(raw));
}

TEST(GdiOwnership, CopyBitmapAreaCutsTheRightPixels) {
  // A 4 x 2 picture whose pixel (x, y) has red = 10 x + y.
  ClientDc screen(nullptr);
  Bitmap source(CreateCompatibleBitmap(screen.Get(), 4, 2));
  {
    MemoryDc dc(screen.Get());
    SelectScope select(dc.Get(), source.Get());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) SetPixel(dc.Get(), x, y, RGB(10 * x + y, 0, 0));
  }
  // The 2 by 1 area at (2, 1) holds the pixels (2, 1) and (3, 1), whose red values are 10 × 2 + 1
  // = 21 and 10 × 3 + 1 = 31.
  Bitmap cut = CopyBitmapArea(source.Get(), 2, 1, 2, 1);
  ASSERT_TRUE(cut);
  EXPECT_EQ(BitmapSize(cut.Get()).cx, 2);
  MemoryDc dc(screen.Get());
  SelectScope select(dc.Get(), cut.Get());
  EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(21, 0, 0));
  EXPECT_EQ(GetPixel(dc.Get(), 1, 0), RGB(31, 0, 0));
  EXPECT_FALSE(CopyBitmapArea(nullptr, 0, 0, 2, 2)) << "no source, no copy";
}

// Drawn in bands, or from runs of one colour, a picture gives the same pixels as one blit of it: every row
// of every band (the last one short), from an offset in the picture, only inside the clip.
TEST(GdiOwnership, BandsAndRunsDrawWhatOneBlitDraws) {
  // 300 x 200: bands of 81 rows at four bytes a pixel, so three of them and the last one short. Every pixel
  // its own colour, with runs of one colour in the right half.
  constexpr int kWidth = 300, kHeight = 200;
  void* bits = nullptr;
  Bitmap picture = NewDib24(kWidth, kHeight, &bits);
  ASSERT_TRUE(picture);
  // Left of x = 150 each pixel has red x and green y with blue 7, so every pixel there differs;
  // the right half has blue 200 and green y / 3, one colour across each row. Red 0 or blue 7 means
  // no pixel is ever the magenta fill.
  const auto colour = [](int x, int y) -> COLORREF {
    return x < kWidth / 2 ? RGB(x & 0xFF, y, (x >> 8) * 64 + 7) : RGB(0, y / 3, 200);
  };
  // Rows of a 24-bit DIB are padded to a multiple of four bytes; here 300 × 3 = 900 is one
  // already.
  const int stride = (kWidth * 3 + 3) & ~3;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      BYTE* p = static_cast<BYTE*>(bits) + y * stride + x * 3;
      const COLORREF c = colour(x, y);
      // A 24-bit DIB stores each pixel as blue, green, red.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  // A 32-bit target, as the screen is, filled with a colour no pixel of the picture has.
  struct Target {
    // Members initialise in declaration order, so the null default runs first and NewDib32 then
    // writes the pointer; declared after the bitmap, the default would wipe it.
    void* bits = nullptr;  // before the bitmap, which sets it
    Bitmap bitmap;
    MemoryDc dc;
    explicit Target(int width, int height) : bitmap(NewDib32(width, height, &bits)) {
      SelectObject(dc.Get(), bitmap.Get());
      const RECT all{0, 0, width, height};
      Brush fill(CreateSolidBrush(RGB(255, 0, 255)));
      FillRect(dc.Get(), &all, fill.Get());
    }
    // GdiFlush makes pending GDI drawing land in the bits before they are read; each 32-bit pixel
    // is read as 0x00RRGGBB, and a row is exactly width pixels since 32-bit rows need no padding.
    COLORREF Pixel(int x, int y, int width) const {
      GdiFlush();
      const DWORD p = static_cast<const DWORD*>(bits)[y * width + x];
      return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
  };
  constexpr int kTargetWidth = 320, kTargetHeight = 220;
  // The picture's area from (5, 3), 290 x 190, at (10, 7) of the target, the target clipped to rows 40-170.
  const RECT area{5, 3, 295, 193};
  const POINT at{10, 7};
  const RECT clip{0, 40, kTargetWidth, 170};
  Target banded(kTargetWidth, kTargetHeight), runs(kTargetWidth, kTargetHeight);
  MemoryDc source;
  SelectScope select(source.Get(), picture.Get());
  IntersectClipRect(banded.dc.Get(), clip.left, clip.top, clip.right, clip.bottom);
  // Draws the 290 by 190 area from (5, 3) at (10, 7), so target rows 7 to 196 are covered but only
  // 40 to 169 survive the clip.
  BlitInBands(banded.dc.Get(), at.x, at.y, area.right - area.left, area.bottom - area.top, source.Get(), area.left,
              area.top);
  // The same area packed into runs of one colour, then drawn at the same place under the same
  // clip.
  const tarn::PixelRuns packed =
      PackBitmapArea(picture.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
  ASSERT_FALSE(packed.Empty());
  IntersectClipRect(runs.dc.Get(), clip.left, clip.top, clip.right, clip.bottom);
  DrawRuns(runs.dc.Get(), packed, at.x, at.y);
  int wrongBanded = 0, wrongRuns = 0;
  for (int y = 0; y < kTargetHeight; ++y)
    for (int x = 0; x < kTargetWidth; ++x) {
      // A target pixel should be drawn only inside the placed area and within the clip's rows; the
      // clip spans every column, so only its rows matter.
      const bool inside = x >= at.x && x < at.x + (area.right - area.left) && y >= at.y &&
                          y < at.y + (area.bottom - area.top) && y >= clip.top && y < clip.bottom;
      // Inside, the target pixel maps back to the picture: x - 10 + 5, y - 7 + 3; outside, the
      // magenta fill must remain.
      const COLORREF expected = inside ? colour(x - at.x + area.left, y - at.y + area.top) : RGB(255, 0, 255);
      wrongBanded += banded.Pixel(x, y, kTargetWidth) != expected;
      wrongRuns += runs.Pixel(x, y, kTargetWidth) != expected;
    }
  EXPECT_EQ(wrongBanded, 0);
  EXPECT_EQ(wrongRuns, 0);
  // Only an area inside a 24-bit picture packs.
  EXPECT_TRUE(PackBitmapArea(picture.Get(), 290, 0, 20, 10).Empty());
  EXPECT_TRUE(PackBitmapArea(picture.Get(), 0, 0, 0, 10).Empty());
  EXPECT_TRUE(PackBitmapArea(banded.bitmap.Get(), 0, 0, 10, 10).Empty()) << "32 bits a pixel";
  EXPECT_TRUE(PackBitmapArea(nullptr, 0, 0, 10, 10).Empty());
}

// Records what reaches it.
class ProbeWnd : public CWnd {
 public:
  // Messages at WM_USER and above, timers and key-downs that reached this object's WindowProc, in
  // order.
  std::vector<UINT> seen;
  // Every message the parent reflected to this object, whether it then claimed it or not.
  std::vector<UINT> notified;
  // Counts PostNcDestroy calls made after the handle was already cleared, showing the unbinding
  // came first.
  int destroyedAfterUnbind = 0;
  bool consumeKeys = false;
  // A list shared by the windows of one chain, into which each adds its name when it sees a
  // key-down before dispatch.
  std::vector<std::wstring>* preOrder = nullptr;
  std::wstring name;

  bool PreTranslateMessage(MSG* message) override {
    if (preOrder && message->message == WM_KEYDOWN) preOrder->push_back(name);
    // A key-down is consumed only when consumeKeys is set; every other message goes on.
    return consumeKeys && message->message == WM_KEYDOWN;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER || message == WM_TIMER || message == WM_KEYDOWN) seen.push_back(message);
    // The timer is killed at its first tick, so each timer is recorded once.
    if (message == WM_TIMER) KillTimer(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool OnChildNotify(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    notified.push_back(message);
    *result = 1;
    // Only WM_DRAWITEM is claimed as handled, with result 1; other reflected messages, WM_COMMAND
    // among them, fall back to the parent.
    return message == WM_DRAWITEM;
  }
  void PostNcDestroy() override { destroyedAfterUnbind += hwnd_ == nullptr; }
};

// A window of the framework's own class is bound to its object at creation, found from its handle,
// and destroyed when the object goes out of scope.
TEST(WindowBinding, OwnClassWindowIsBoundAndDestroyedWithItsObject) {
  HWND window;
  {
    ProbeWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, kWindowClass, L"probe", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
    window = probe;
    EXPECT_EQ(CWnd::FromHandle(window), &probe);
    probe.SendMessage(WM_USER + 7);
    EXPECT_EQ(probe.seen, std::vector<UINT>{WM_USER + 7});
    probe.SetWindowText(L"renamed");
    EXPECT_EQ(probe.GetWindowText(), L"renamed");
  }
  EXPECT_FALSE(IsWindow(window));
}

TEST(WindowBinding, WindowDestroyedFirstLeavesTheObjectUnbound) {
  ProbeWnd probe;
  ASSERT_TRUE(probe.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  // Destroying the window behind the object's back clears the object's handle before
  // PostNcDestroy, which the counter checks.
  DestroyWindow(probe);
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
  EXPECT_EQ(probe.destroyedAfterUnbind, 1);
}

TEST(WindowBinding, AttachSubclassesAndDetachRestores) {
  HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(button);
  LONG_PTR original = GetWindowLongPtrW(button, GWLP_WNDPROC);
  ProbeWnd probe;
  ASSERT_TRUE(probe.Attach(button));
  // A second object cannot attach to a window that is already bound.
  EXPECT_FALSE(ProbeWnd().Attach(button)) << "one object per window";
  SendMessageW(button, WM_USER + 1, 0, 0);
  EXPECT_EQ(probe.seen.size(), 1u);
  SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"still a button"));
  EXPECT_EQ(probe.GetWindowText(), L"still a button") << "default processing reaches the class procedure";
  EXPECT_EQ(probe.Detach(), button);
  // Detach puts back the window procedure found at attach time and removes the handle's mapping to
  // the object.
  EXPECT_EQ(GetWindowLongPtrW(button, GWLP_WNDPROC), original);
  EXPECT_EQ(CWnd::FromHandle(button), nullptr);
  DestroyWindow(button);
}

// Someone else subclasses one of our windows after it was bound: one of the two ways Windows offers.
enum class ForeignHook { WindowLong, Subclass };

// Foreign stands for outside code that subclasses a bound window, by replacing GWLP_WNDPROC or
// through SetWindowSubclass, logging user messages before passing them on.
struct Foreign {
  static inline std::vector<UINT> seen;
  // The procedure that was in place before Proc, to which Proc forwards every message.
  static inline WNDPROC previous = nullptr;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) seen.push_back(message);
    return CallWindowProcW(previous, window, message, wParam, lParam);
  }
  static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message >= WM_USER) seen.push_back(message);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  // Clears the shared log so each test sees only its own messages; SetWindowSubclass uses id 99
  // here.
  static void Hook(HWND window, ForeignHook how) {
    seen.clear();
    if (how == ForeignHook::WindowLong) {
      previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    } else {
      SetWindowSubclass(window, &Subclass, 99, 0);
    }
  }
};

class ForeignSubclass : public ::testing::TestWithParam<std::tuple<ForeignHook, bool>> {
 protected:
  // Our own class, or a system window attached afterwards.
  bool Bind(ProbeWnd& probe) {
    // The second parameter picks a system BUTTON bound after creation when true, else a window of
    // the framework's own class.
    if (std::get<1>(GetParam())) return probe.CreateEx(0, L"BUTTON", L"b", WS_POPUP, RECT{0, 0, 20, 20}, nullptr, 0);
    return probe.CreateEx(0, kWindowClass, L"w", WS_POPUP, RECT{0, 0, 20, 20}, nullptr, 0);
  }
  ForeignHook How() const { return std::get<0>(GetParam()); }
};

TEST_P(ForeignSubclass, ObjectIsStillFoundAndReachedThroughTheChain) {
  ProbeWnd probe;
  ASSERT_TRUE(Bind(probe));
  HWND window = probe;
  Foreign::Hook(window, How());
  // The object is still found from the handle even though another procedure now sits at the top of
  // the chain.
  EXPECT_EQ(CWnd::FromHandle(window), &probe);
  SendMessageW(window, WM_USER + 3, 0, 0);
  EXPECT_EQ(Foreign::seen, std::vector<UINT>{WM_USER + 3});
  EXPECT_EQ(probe.seen, std::vector<UINT>{WM_USER + 3}) << "the message passes the outsider and reaches the object";
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"through"));
  EXPECT_EQ(probe.GetWindowText(), L"through") << "default processing at the end of the chain";

  // Detaching while the outsider's procedure is on top still gives back the window and unmaps it.
  EXPECT_EQ(probe.Detach(), window);
  EXPECT_EQ(CWnd::FromHandle(window), nullptr);
  SendMessageW(window, WM_USER + 4, 0, 0);
  EXPECT_EQ(probe.seen, std::vector<UINT>{WM_USER + 3}) << "a detached object hears nothing more";
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"after"));
  // After the detach the window still processes default messages through what is left of the
  // chain.
  EXPECT_EQ(WindowText(window), L"after") << "the window still works";
  DestroyWindow(window);
}

TEST_P(ForeignSubclass, DestroyingTheWindowUnbindsTheObject) {
  ProbeWnd probe;
  ASSERT_TRUE(Bind(probe));
  HWND window = probe;
  Foreign::Hook(window, How());
  // Destroying a hooked window still unbinds the object before PostNcDestroy and removes the
  // handle's mapping.
  DestroyWindow(window);
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
  EXPECT_EQ(probe.destroyedAfterUnbind, 1);
  EXPECT_EQ(CWnd::FromHandle(window), nullptr);
}

// Each hook way with each kind of window: four combinations.
INSTANTIATE_TEST_SUITE_P(Hooks, ForeignSubclass,
                         ::testing::Combine(::testing::Values(ForeignHook::WindowLong, ForeignHook::Subclass),
                                            ::testing::Bool()));

// Records the windows whose objects went first.
struct OrderReports {
  static inline std::vector<HWND> windows;
  WindowOrderReport previous;
  OrderReports() : previous(SetWindowOrderReport([](HWND window) { windows.push_back(window); })) { windows.clear(); }
  ~OrderReports() { SetWindowOrderReport(previous); }
};

// A window whose own WM_DESTROY handling needs the whole object, as the macro page's does.
class CleaningWnd : public CWnd {
 public:
  // Sets the flag from its own WM_DESTROY handling, which only runs while the derived object still
  // exists.
  explicit CleaningWnd(bool& cleaned) : cleaned_(cleaned) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) cleaned_ = true;
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  bool& cleaned_;
};

TEST(DestructionOrder, AnObjectGoingBeforeItsWindowIsReportedAndTheWindowStillGoes) {
  OrderReports reports;
  bool cleaned = false;
  HWND window;
  {
    CleaningWnd early(cleaned);
    ASSERT_TRUE(early.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    // The object goes out of scope while its window still exists.
    window = early;
  }
  // The base part destroying the window reports it once, and the window is still destroyed, as the
  // last check shows.
  EXPECT_EQ(OrderReports::windows, std::vector<HWND>{window});
  EXPECT_FALSE(cleaned) << "the derived part was gone: this is the fault the report points at";
  EXPECT_FALSE(IsWindow(window));
}

TEST(DestructionOrder, AnOwningPointerDestroysTheWindowWhileAllOfTheObjectExists) {
  OrderReports reports;
  bool cleaned = false;
  // WindowPtr destroys the window on reset before the object it points to is destroyed, so the
  // derived WM_DESTROY handling still runs.
  WindowPtr<CleaningWnd> owned = MakeWindow<CleaningWnd>(cleaned);
  ASSERT_TRUE(owned->CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  HWND window = *owned;
  // A child window goes with its parent's, before the owning object.
  ProbeWnd* child = new ProbeWnd;
  // A child of the owned window, created with a raw new to show that its window goes with the
  // parent's.
  ASSERT_TRUE(child->CreateEx(0, kWindowClass, L"", WS_CHILD, RECT{0, 0, 5, 5}, window, 0));
  owned.reset();
  EXPECT_TRUE(cleaned);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(child->GetSafeHwnd(), nullptr);
  delete child;
  // Neither the owned object nor the child was left behind by its window, so no destruction-order
  // report was made.
  EXPECT_TRUE(OrderReports::windows.empty());
}

TEST(WindowBinding, TimersReachTheWindow) {
  ProbeWnd probe;
  ASSERT_TRUE(probe.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  // Timer id 5 at 10 ms; PumpUntil runs the queue until the probe has recorded a message.
  probe.SetTimer(5, 10);
  EXPECT_TRUE(PumpUntil([&] { return !probe.seen.empty(); }));
  EXPECT_EQ(probe.seen.front(), static_cast<UINT>(WM_TIMER));
}

TEST(Reflection, DrawItemGoesToTheButtonByItsHandleEvenWithIdZero) {
  ProbeWnd parent, first, second;
  ASSERT_TRUE(parent.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  // Both buttons share control id 0, so the reflection can only tell them apart by hwndItem.
  ASSERT_TRUE(first.CreateEx(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 10, 10}, parent, 0));
  ASSERT_TRUE(second.CreateEx(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, RECT{10, 0, 20, 10}, parent, 0));
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.hwndItem = second;
  // The second button claims WM_DRAWITEM with result 1, which comes back as the parent's answer;
  // the first hears nothing.
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), 1);
  EXPECT_TRUE(first.notified.empty());
  EXPECT_EQ(second.notified, std::vector<UINT>{WM_DRAWITEM});

  // A child that does not handle a notification leaves it to the parent.
  parent.seen.clear();
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(first.GetSafeHwnd()));
  // The first button records the WM_COMMAND but does not claim it, so the parent handles it.
  EXPECT_EQ(first.notified, std::vector<UINT>{WM_COMMAND});
}

TEST(MessageLoop, KeyFilterChainRunsInnermostFirstAndStopsWhenConsumed) {
  std::vector<std::wstring> order;
  ProbeWnd top, middle, inner;
  ASSERT_TRUE(top.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(middle.CreateEx(0, kWindowClass, L"", WS_CHILD, RECT{0, 0, 50, 50}, top, 0));
  ASSERT_TRUE(inner.CreateEx(0, kWindowClass, L"", WS_CHILD, RECT{0, 0, 20, 20}, middle, 0));
  top.name = L"top", middle.name = L"middle", inner.name = L"inner";
  top.preOrder = middle.preOrder = inner.preOrder = &order;

  MSG key{inner, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
  // The filter chain starts at the message's window and walks up through its parents; none
  // consumes it, so false comes back.
  EXPECT_FALSE(PreTranslateChain(&key));
  EXPECT_EQ(order, (std::vector<std::wstring>{L"inner", L"middle", L"top"}));

  order.clear();
  middle.consumeKeys = true;
  // With middle consuming, the walk stops there and top is never asked; the message is not
  // dispatched, so inner's WindowProc sees no key-down.
  PumpMessage(&key);
  EXPECT_EQ(order, (std::vector<std::wstring>{L"inner", L"middle"}));
  EXPECT_TRUE(inner.seen.empty()) << "a consumed message is not dispatched";
}

// A dialog that checks what the modal run promises from inside it.
class ProbeDialog : public CDialog {
 public:
  using CDialog::CDialog;
  // Starts true so the test proves OnInitDialog saw the dialog still hidden.
  bool visibleDuringInit = true;
  bool visibleWhenIdle = false;
  bool ownerDisabledWhileRunning = false;
  HWND owner = nullptr;
  INT_PTR endWith = 42;

 protected:
  BOOL OnInitDialog() override {
    visibleDuringInit = IsWindowVisible();
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Showing posts a message that is handled only once the dialog has been shown and the queue
    // reaches it; its handler records the visibility and the owner's state, then ends the run with
    // endWith.
    if (message == WM_SHOWWINDOW && wParam) PostMessage(WM_USER + 1);
    if (message == WM_USER + 1) {
      visibleWhenIdle = IsWindowVisible();
      ownerDisabledWhileRunning = owner && !::IsWindowEnabled(owner);
      EndDialog(endWith);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST(Dialogs, ModalRunShowsWhenIdleDisablesTheOwnerAndReturnsTheResult) {
  ProbeWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, kWindowClass, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 30, 30}, nullptr, 0));
  ProbeDialog dialog(IDD_MAIN, owner);
  dialog.owner = owner;
  // DoModal returns the value passed to EndDialog, 42.
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_FALSE(dialog.visibleDuringInit);
  EXPECT_TRUE(dialog.visibleWhenIdle);
  EXPECT_TRUE(dialog.ownerDisabledWhileRunning);
  // The owner disabled during the run is enabled again after it.
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the window is gone after the run";
}

TEST(Dialogs, ModalRunLeavesAnOwnerDisabledBeforeItDisabled) {
  for (const bool enabledBefore : {true, false}) {
    ProbeWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, kWindowClass, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 30, 30}, nullptr, 0));
    owner.EnableWindow(enabledBefore);
    ProbeDialog dialog(IDD_MAIN, owner);
    dialog.owner = owner;
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(dialog.ownerDisabledWhileRunning);
    // An owner that was disabled before the run is left disabled; one that was enabled is enabled
    // again.
    EXPECT_EQ(owner.IsWindowEnabled(), enabledBefore) << "enabled before: " << enabledBefore;
  }
}

TEST(Dialogs, QuitDuringModalRunEndsItAndIsPassedOn) {
  class QuittingDialog : public CDialog {
   public:
    QuittingDialog() : CDialog(IDD_PROGRESS) {}

   protected:
    BOOL OnInitDialog() override {
      PostQuitMessage(7);
      return TRUE;
    }
  } dialog;
  // A quit posted inside the run ends it with IDCANCEL, and the WM_QUIT with its code 7 is posted
  // again for the outer loop.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

// The modal loop waits on a wake handle beside the queue: each setting of an auto-reset event posts the message
// once, between other messages, and a handle that goes away leaves the loop running on its queue alone.
TEST(Dialogs, ModalLoopPostsTheWakeMessageOnceForEachSignal) {
  class WokenDialog : public CDialog {
   public:
    WokenDialog() : CDialog(IDD_PROGRESS) {}
    // An auto-reset event: each wait that finds it set also clears it, so one SetEvent gives one
    // wake.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // A manual-reset event that is closed under the loop while still registered with it.
    HANDLE spare = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int woken = 0;
    ~WokenDialog() override {
      CloseHandle(event);
      if (spare) CloseHandle(spare);
    }

   protected:
    BOOL OnInitDialog() override {
      // A 10 ms timer sets the event only once the loop is running.
      SetTimer(1, 10);
      return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_TIMER && wParam == 1) {
        KillTimer(1);
        SetEvent(event);
        return 0;
      }
      if (message == WM_USER + 2) {
        ++woken;
        // The first wake sets the event again, which must bring a second wake; the second
        // registers the spare handle, closes it and posts the message that ends the run.
        if (woken == 1) {
          SetEvent(event);  // a second request, after the first was taken
        } else {
          // The handle closes under the loop: it goes on with its queue.
          WakeOn(spare, WM_USER + 3);
          CloseHandle(spare);
          spare = nullptr;
          PostMessage(WM_USER + 4);
        }
        return 0;
      }
      if (message == WM_USER + 3) ADD_FAILURE() << "woken by a closed handle";
      if (message == WM_USER + 4) {
        // Ends the run with the count of wakes, which must be 2.
        EndDialog(woken);
        return 0;
      }
      return CDialog::WindowProc(message, wParam, lParam);
    }
  } dialog;
  // The wake handle and its message are registered before DoModal starts the loop.
  dialog.WakeOn(dialog.event, WM_USER + 2);
  EXPECT_EQ(dialog.DoModal(), 2);
}

TEST(Dialogs, EscapeCancelsAModalDialogThroughTheDialogKeys) {
  class EscapeDialog : public CDialog {
   public:
    EscapeDialog() : CDialog(IDD_INFO_BOX) {}

   protected:
    BOOL OnInitDialog() override {
      // A posted Escape key-down must reach the dialog-key handling and end the run with IDCANCEL.
      PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
      return TRUE;
    }
  } dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialogs, ModelessChildPageFromItsTemplate) {
  ProbeWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  CDialog page(IDD_MACRO_PAGE);
  ASSERT_TRUE(page.Create(parent));
  // A template-made page created with a parent becomes its child.
  EXPECT_EQ(::GetParent(page), parent.GetSafeHwnd());
  EXPECT_TRUE(page.GetDlgItem(IDC_LOOP_EDIT)) << "template controls exist";
  // Ending a modeless page destroys its window and clears the handle.
  page.EndDialog(IDOK);
  EXPECT_EQ(page.GetSafeHwnd(), nullptr);
}

// Paints its whole client area in one colour, and counts its paints.
class SolidWnd : public CPaintedWnd {
 public:
  COLORREF colour = RGB(10, 200, 30);
  int painted = 0;

 protected:
  // Each call counts as a paint and fills the whole client area in colour.
  void DoPaint(HDC dc) override {
    ++painted;
    Brush brush(CreateSolidBrush(colour));
    RECT client = GetClientRect();
    FillRect(dc, &client, brush.Get());
  }
};

TEST(PaintPath, PrintClientPaintsIntoTheGivenDcAndErasingDoesNothing) {
  SolidWnd window;
  ASSERT_TRUE(window.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 12, 8}, nullptr, 0));
  Canvas canvas(20, 20);
  // WM_ERASEBKGND reports the background as erased (1) while drawing nothing and without calling
  // DoPaint.
  EXPECT_EQ(window.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc())), 1);
  EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(window.painted, 0);
  window.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  EXPECT_EQ(window.painted, 1);
  // WM_PRINTCLIENT paints into the given DC; the 12 by 8 popup has no frame, so (11, 7) is its
  // last client pixel and (12, 8) lies outside.
  EXPECT_EQ(canvas.Pixel(11, 7), window.colour);
  EXPECT_EQ(canvas.Pixel(12, 8), RGB(0, 0, 0)) << "the client area only";
  window.DestroyWindow();
}

// Fills its item in a colour picked by the drawing state.
class StateButton : public COwnerDrawButton {
 public:
  using COwnerDrawButton::SetShape;

 protected:
  void DoPaint(HDC dc) override {
    // Red when DrawState has ODS_SELECTED, blue otherwise.
    Brush brush(CreateSolidBrush(DrawState() & ODS_SELECTED ? RGB(200, 0, 0) : RGB(0, 0, 200)));
    RECT client = GetClientRect();
    FillRect(dc, &client, brush.Get());
  }
};

TEST(PaintPath, OwnerDrawnButtonPaintsItsStateAtTheItemAndOnlyInsideItsShape) {
  ProbeWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, kWindowClass, L"", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  StateButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 10, 10}, parent, 0));
  auto draw = [&](UINT state, Canvas& canvas) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemState = state;
    item.hwndItem = button;
    item.hDC = canvas.Dc();
    // The item sits at (4, 4) to (14, 14) of the canvas, so painting must be moved there: pixels 4
    // to 13 are filled and (3, 3) keeps black.
    item.rcItem = RECT{4, 4, 14, 14};
    return parent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
  };
  struct Case {
    UINT state;
    COLORREF expected;
  };
  for (const Case c : {Case{0, RGB(0, 0, 200)}, Case{ODS_SELECTED, RGB(200, 0, 0)}}) {
    Canvas canvas(20, 20);
    EXPECT_EQ(draw(c.state, canvas), TRUE);
    EXPECT_EQ(canvas.Pixel(4, 4), c.expected);
    EXPECT_EQ(canvas.Pixel(13, 13), c.expected);
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(0, 0, 0)) << "nothing outside the item";
  }

  // Shaped to its left half: the right half of the item keeps what was there.
  ASSERT_TRUE(button.SetShape(CreateRectRgn(0, 0, 5, 10)));
  Canvas canvas(20, 20);
  draw(0, canvas);
  EXPECT_EQ(canvas.Pixel(8, 8), RGB(0, 0, 200));
  EXPECT_EQ(canvas.Pixel(9, 8), RGB(0, 0, 0));
  parent.DestroyWindow();
}

}  // namespace

namespace {

// Boxes and dialogs come up on the monitor of the window that owns them, not always on the primary one.
TEST(Centring, APopupCentresOnTheWorkAreaOfItsOwnersMonitor) {
  // A work area of 1920 by 1040 and a 330 by 150 box give left (1920 - 330) / 2 = 795 and top
  // (1040 - 150) / 2 = 445; on the monitor above, left is 62 + (1858 - 822) / 2 = 580.
  const struct {
    const char* name;
    RECT area;
    SIZE size;
    RECT expected;
  } cases[] = {
      {"primary", {0, 0, 1920, 1040}, {330, 150}, {795, 445, 1125, 595}},
      {"a monitor left of the primary", {-1280, 0, 0, 984}, {330, 150}, {-805, 417, -475, 567}},
      {"a monitor above, taskbar on its left", {62, -1080, 1920, 0}, {822, 544}, {580, -812, 1402, -268}},
      {"larger than the area: its top-left stays on it", {0, 0, 800, 560}, {822, 600}, {0, 0, 822, 600}},
  };
  for (const auto& c : cases) {
    const RECT r = CentredIn(c.area, c.size);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.name;
  }

  // A real owned popup: on the owner's monitor's work area, which a window without an owner does not use
  // (it keeps the full-screen area of the primary display, less a caption).
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  HWND popup = CreateWindowExW(0, L"STATIC", L"popup", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(owner && popup);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The owner's monitor, taking the nearest one should the window lie off every monitor.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor));
  CentreWindow(popup, SIZE{330, 150});
  RECT placed{};
  GetWindowRect(popup, &placed);
  // The popup must land where CentredIn puts it within the work area of its owner's monitor.
  const RECT expected = CentredIn(monitor.rcWork, SIZE{330, 150});
  EXPECT_EQ(placed.left, expected.left);
  EXPECT_EQ(placed.top, expected.top);
  DestroyWindow(popup);
  DestroyWindow(owner);
}

}  // namespace
