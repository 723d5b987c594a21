#pragma once
// Our thin window layer. A CWnd is bound to its HWND once, as a handler in the window's chain (subclass.h),
// and sees every message through one virtual WindowProc; what it does not handle goes to Default(), the next
// procedure in the window's chain. Whoever subclasses the window later stays in that chain.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/layout/scale.h"

namespace tarn::win {

class CMenu;

class CWnd {
 public:
  CWnd() = default;
  // The window must be gone by now (see WindowPtr): what it does on WM_DESTROY needs all of the object. A
  // window that is still there is reported (SetWindowOrderReport) and then destroyed without the object.
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object bound to a window, or null.
  static CWnd* FromHandle(HWND window);

  // Creates a window of one of our own classes (kWindowClass) or of a system class, which is then attached.
  bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
                HWND parent, UINT id);
  // Binds an existing window (subclassing it); PreSubclassWindow runs first.
  bool Attach(HWND window);
  // Unbinds without destroying; the window keeps running on the rest of its chain.
  HWND Detach();
  bool DestroyWindow();

  HWND GetSafeHwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }
  bool IsSender(LPARAM commandLParam) const { return hwnd_ && reinterpret_cast<HWND>(commandLParam) == hwnd_; }

  // Window text, placement and state.
  void SetWindowText(const std::wstring& text);
  std::wstring GetWindowText() const;
  void ShowWindow(int show);
  bool IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const RECT& rect, bool repaint = true);
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void Invalidate(bool erase = false);
  void UpdateWindow();
  RECT GetClientRect() const;
  RECT GetWindowRect() const;
  HWND GetParent() const;
  HWND GetDlgItem(int id) const;
  void ModifyStyle(DWORD remove, DWORD add);
  void ModifyStyleEx(DWORD remove, DWORD add);
  UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
  void KillTimer(UINT_PTR id);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // First look at a message the loop is about to dispatch to this window or a descendant; true = consumed.
  virtual bool PreTranslateMessage(MSG* message);
  // A key for a top-level window or anything in it, offered before any PreTranslateMessage: moving the
  // focus through the whole window is the top-level window's business. True = consumed.
  virtual bool OnNavigationKey(MSG*) { return false; }

  // The display scale a top-level window lays itself out at, once it has chosen one (its children and
  // controls follow it: ScaleOf).
  void SetScale(layout::Scale scale) { scale_ = scale; }
  std::optional<layout::Scale> ChosenScale() const { return scale_; }

 protected:
  // One switch per class; unhandled messages go to the base class's WindowProc and end in Default().
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The rest of the window's chain: the procedure it had before it was attached, or DefWindowProc for our class.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_COMMAND; true = handled.
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC of a child that did not colour itself: the brush (with the DC's
  // colours set) for it, or null for the system's colours.
  virtual HBRUSH OnCtlColor(HDC, HWND) { return nullptr; }
  // A notification that the parent reflects back to this control (WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM,
  // WM_CTLCOLOR*); true = handled, the parent then stops there with *result.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void PreSubclassWindow() {}
  // Runs after the last message (WM_NCDESTROY) when the window is gone and unbound.
  virtual void PostNcDestroy() {}

  HWND hwnd_ = nullptr;

 private:
  std::optional<layout::Scale> scale_;
  friend class CDialog;
  friend bool RegisterWindowClass();
  static LRESULT CALLBACK ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  bool Bind(HWND window);
  void Unbind();
};

// Called with a window whose object is being destroyed before it: that object's own WM_DESTROY handling no
// longer runs. The default writes a line to the debugger output; tests put their own. Returns the previous one.
using WindowOrderReport = void (*)(HWND window);
WindowOrderReport SetWindowOrderReport(WindowOrderReport report);

// Owns a window object: destroys its window first, then the object, so the window's last messages still reach
// all of it. Owners of windows held on the heap use this; a window object held by value is a child of its
// owner's window and goes with that window.
struct DestroyWindowFirst {
  void operator()(CWnd* window) const;
};
template <class Window>
using WindowPtr = std::unique_ptr<Window, DestroyWindowFirst>;
template <class Window, class... Args>
WindowPtr<Window> MakeWindow(Args&&... args) {
  return WindowPtr<Window>(new Window(std::forward<Args>(args)...));
}

// The framework's one paint path for windows that paint themselves: WM_PAINT paints the whole client area
// through `paint` into a back buffer that then shows at once; WM_PRINTCLIENT paints straight into the DC it
// brings; WM_ERASEBKGND does nothing, as the painting covers the client area. The message's result when it was
// one of the three, nothing otherwise.
std::optional<LRESULT> PaintMessage(HWND window, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint);

// A window of our own class that paints itself through one DoPaint(HDC).
class CPaintedWnd : public CWnd {
 protected:
  virtual void DoPaint(HDC dc) = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The class name registered for our own windows (double clicks on, no background brush).
extern const wchar_t kWindowClass[];
bool RegisterWindowClass();

// Thin bases for controls of the system classes, as the controls derive from them.
class CButton : public CWnd {
 public:
  bool Create(const wchar_t* text, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return CreateEx(0, L"BUTTON", text, style, rect, parent, id);
  }
};
class CEdit : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    return CreateEx(0, L"EDIT", L"", style, rect, parent, id);
  }
};
// An owner-drawn button (BS_OWNERDRAW): the parent's WM_DRAWITEM, reflected back, is painted through a back
// buffer of the item's size into one DoPaint(HDC), during which DrawState() holds the item's ODS_* state. A
// shaped button (a window region) shows only its shape.
class COwnerDrawButton : public CButton {
 protected:
  virtual void DoPaint(HDC dc) = 0;
  UINT DrawState() const { return drawState_; }
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Gives the window the shape (which it then owns, as SetWindowRgn); painting keeps to it from then on.
  bool SetShape(HRGN shape);

 private:
  UINT drawState_ = 0;
  bool shaped_ = false;
};
class CListBox : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
    return CreateEx(0, L"LISTBOX", L"", style, rect, parent, id);
  }
};

// Base of owner-drawn menus. Items appended through AppendOwnerDrawn carry a MenuItemBase as item data, so
// any CWnd routes WM_MEASUREITEM / WM_DRAWITEM of a menu item back to its menu.
struct MenuItemBase {
  CMenu* menu = nullptr;
};
class CMenu {
 public:
  CMenu() = default;
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  bool CreatePopupMenu();
  bool AppendOwnerDrawn(UINT commandId, MenuItemBase* item, UINT flags = 0);
  // Appends `sub` as an owner-drawn item that opens it. The sub-menu's handle then belongs to this menu
  // (destroyed with it); its object must live as long as this one.
  bool AppendOwnerDrawnSubMenu(CMenu& sub, MenuItemBase* item);
  HMENU GetSafeHmenu() const { return menu_; }
  // Shows the menu and returns the chosen command (0 = none).
  UINT TrackPopupMenu(int x, int y, HWND owner);
  virtual void MeasureItem(MEASUREITEMSTRUCT* measure) = 0;
  virtual void DrawItem(const DRAWITEMSTRUCT* draw) = 0;

 private:
  HMENU menu_ = nullptr;
  bool owned_ = true;
};

// The DPI Windows gives the window (that of its monitor for this per-monitor aware program).
int WindowDpi(HWND window);
// The DPI of the main monitor, where the taskbar and its notification area are.
UINT PrimaryMonitorDpi();
// The scale a window is drawn at: the one its top-level window chose, else the picture scale of that
// window's DPI. Every rectangle of the layout goes through it.
layout::Scale ScaleOf(HWND window);
// A rectangle of the layout at the scale of `window`, in its client pixels.
RECT ScaledRect(HWND window, const layout::Rect& rect);

// The message loop: every message is offered to PreTranslateMessage of its target window and that window's
// ancestors (innermost first) before it is translated and dispatched.
bool PreTranslateChain(MSG* message);
// Offers a key to the top-level window of its target (OnNavigationKey); true = consumed.
bool OfferNavigationKey(MSG* message);
void PumpMessage(MSG* message);
// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace tarn::win
