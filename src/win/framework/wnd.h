#pragma once
// Our thin window layer. A CWnd is bound to its HWND once (in the window's user data) and sees every
// message through one virtual WindowProc; what it does not handle goes to Default().

#include <windows.h>

#include <string>

namespace tarn::win {

class CMenu;

class CWnd {
 public:
  CWnd() = default;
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
  // Unbinds without destroying; the window keeps running on its original procedure.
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

 protected:
  // One switch per class; unhandled messages go to the base class's WindowProc and end in Default().
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window class's own processing (DefWindowProc, or the procedure this window had before it was attached).
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_COMMAND; true = handled.
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  // A notification that the parent reflects back to this control (WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM,
  // WM_CTLCOLOR*); true = handled, the parent then stops there with *result.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void PreSubclassWindow() {}
  // Runs after the last message (WM_NCDESTROY) when the window is gone and unbound.
  virtual void PostNcDestroy() {}

  HWND hwnd_ = nullptr;

 private:
  friend class CDialog;
  friend bool RegisterWindowClass();
  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Bind(HWND window);
  void Unbind();

  WNDPROC previousProc_ = nullptr;  // set when a foreign window was attached
};

// A window of our own class that paints itself through one DoPaint(HDC): on WM_PAINT, and into the DC of
// WM_PRINTCLIENT; background erasing does nothing, as DoPaint covers the whole client area.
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
  bool AppendOwnerDrawn(UINT commandId, MenuItemBase* item);
  HMENU GetSafeHmenu() const { return menu_; }
  // Shows the menu and returns the chosen command (0 = none).
  UINT TrackPopupMenu(int x, int y, HWND owner);
  virtual void MeasureItem(MEASUREITEMSTRUCT* measure) = 0;
  virtual void DrawItem(const DRAWITEMSTRUCT* draw) = 0;

 private:
  HMENU menu_ = nullptr;
};

// The message loop: every message is offered to PreTranslateMessage of its target window and that window's
// ancestors (innermost first) before it is translated and dispatched.
bool PreTranslateChain(MSG* message);
void PumpMessage(MSG* message);
// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace tarn::win
