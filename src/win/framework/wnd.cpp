/*
 * Binds window objects to their HWND through the subclass chain: Bind adds SubclassProc with the
 * object's pointer as its data, and FromHandle finds the object again by the same id. Each message
 * of a bound window goes SubclassProc, Dispatch, ReflectToChild, then WindowProc, whose Default
 * passes it down the chain to the window's own procedure. A window of the own class binds inside
 * its WM_NCCREATE through the create parameter; any other class binds after creation through
 * Attach. WM_NCDESTROY unbinds and then calls PostNcDestroy; an object deleted while its window
 * lives reports that and destroys the window past itself. The pump offers a key to the root
 * window's navigation first, then each window up from the target to PreTranslateMessage, before
 * translating and dispatching.
 */
#include "win/framework/wnd.h"

#include <shellscalingapi.h>

#include <cwchar>

#include "win/framework/accessible.h"
#include "win/framework/gdi.h"
#include "win/framework/subclass.h"
#include "win/framework/win_util.h"

namespace tarn::win {

const wchar_t kWindowClass[] = L"TarnWindow";

namespace {

// Our place in the window's chain of handlers, where FromHandle finds the object; the accessible
// description has its own.
constexpr UINT_PTR kSubclassId = 0x7A2E;

void ReportToDebugger(HWND window) {
  wchar_t className[64] = L"";
  GetClassNameW(window, className, 64);
  wchar_t line[160];
  std::swprintf(line, 160, L"Tarn: window %p (%ls) outlived its object; its WM_DESTROY handling did not run\n",
                static_cast<void*>(window), className);
  OutputDebugStringW(line);
}

// Never null: SetWindowOrderReport puts the debugger report back when given null.
WindowOrderReport orderReport = &ReportToDebugger;

}  // namespace

WindowOrderReport SetWindowOrderReport(WindowOrderReport report) {
  WindowOrderReport previous = orderReport;
  orderReport = report ? report : &ReportToDebugger;
  return previous;
}

// The window goes first, while the whole object still handles its messages; its WM_NCDESTROY
// unbinds it, so the base destructor then finds no window and reports nothing.
void DestroyWindowFirst::operator()(CWnd* window) const {
  if (!window) return;
  window->DestroyWindow();
  delete window;
}

bool RegisterWindowClass() {
  // Registered once per process; a class that already exists counts as registered. The result is
  // kept, so a failure is not tried again.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CWnd::ClassWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

CWnd::~CWnd() {
  if (!hwnd_) return;
  HWND window = hwnd_;
  // A window still held here means its WM_NCDESTROY has not reached the object before deletion.
  orderReport(window);
  // Only this base is left: the window's last messages go past it, to the rest of its chain.
  Unbind();
  ::DestroyWindow(window);
}

int WindowDpi(HWND window) {
  // A null window, or one GetDpiForWindow cannot answer for (0), falls back to the base DPI.
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return dpi ? static_cast<int>(dpi) : layout::kBaseDpi;
}

UINT PrimaryMonitorDpi() {
  UINT x = 0, y = 0;
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // The monitor holding (0,0) is the primary one; when its effective DPI cannot be read, the
  // system DPI is used.
  if (primary && GetDpiForMonitor(primary, MDT_EFFECTIVE_DPI, &x, &y) == S_OK && x != 0) return x;
  return GetDpiForSystem();
}

layout::Scale ScaleOf(HWND window) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  // A scale the top-level object chose wins over whatever the DPI would give.
  if (const CWnd* top = CWnd::FromHandle(root); top && top->ChosenScale()) return *top->ChosenScale();
  return layout::ScaleForDpi(WindowDpi(root ? root : window));
}

RECT ScaledRect(HWND window, const layout::Rect& rect) {
  const layout::Rect r = ScaleOf(window)(rect);
  return RECT{r.left, r.top, r.right, r.bottom};
}

CWnd* CWnd::FromHandle(HWND window) {
  DWORD_PTR self = 0;
  // The data kept with the link is the object pointer Bind put there; a window with no chain or
  // without this link gives null.
  return FindSubclass(window, &SubclassProc, kSubclassId, &self) ? reinterpret_cast<CWnd*>(self) : nullptr;
}

LRESULT CALLBACK CWnd::ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window of our class binds the object CreateEx handed over when it is first told about itself.
  if (message == WM_NCCREATE && !FromHandle(window)) {
    if (auto* self = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)) {
      // FALSE from WM_NCCREATE makes CreateWindowExW fail, so CreateEx returns false.
      if (!self->Bind(window)) return FALSE;
      // This first message, too, goes through the chain just installed (and from its end back here).
      return CallWindowProcW(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)), window, message,
                             wParam, lParam);
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  // The window handle is not needed: the object holds its own.
  return reinterpret_cast<CWnd*>(self)->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A notification the child's object handled never reaches this window's WindowProc.
  if (ReflectToChild(message, wParam, lParam, &result)) return result;
  result = WindowProc(message, wParam, lParam);
  // Unbinding follows WindowProc, so its WM_NCDESTROY handling still has hwnd_; PostNcDestroy
  // comes last and nothing of the object is used after it, as the result is a local.
  if (message == WM_NCDESTROY) {
    Unbind();
    PostNcDestroy();
  }
  return result;
}

bool CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = nullptr;
  switch (message) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Owner-drawn menu items carry their MenuItemBase as item data (AppendOwnerDrawn puts it
      // there); an item without a menu falls to WindowProc.
      if (draw->CtlType == ODT_MENU) {
        auto* item = reinterpret_cast<MenuItemBase*>(draw->itemData);
        if (!item || !item->menu) return false;
        item->menu->DrawItem(draw);
        *result = TRUE;
        return true;
      }
      child = draw->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType == ODT_MENU) {
        auto* item = reinterpret_cast<MenuItemBase*>(measure->itemData);
        if (!item || !item->menu) return false;
        item->menu->MeasureItem(measure);
        *result = TRUE;
        return true;
      }
      // Measuring carries no window handle; lists that measure have their own ids.
      child = ::GetDlgItem(hwnd_, static_cast<int>(measure->CtlID));
      break;
    }
    default:
      return false;
  }
  // A child with no bound object (or no child at all) leaves the message to this window.
  CWnd* target = FromHandle(child);
  return target && target->OnChildNotify(message, wParam, lParam, result);
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

bool CWnd::OnCommand(WPARAM, LPARAM) { return false; }

bool CWnd::PreTranslateMessage(MSG*) { return false; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
  // Only edit and static colours go to OnCtlColor, and a null brush lets Default answer.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    if (HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
      return reinterpret_cast<LRESULT>(brush);
  }
  return Default(message, wParam, lParam);
}

std::optional<LRESULT> PaintMessage(HWND window, UINT message, WPARAM wParam,
                                    const std::function<void(HDC)>& paint) {
  switch (message) {
    case WM_PAINT: {
      PaintDc dc(window);
      RECT client{};
      ::GetClientRect(window, &client);
      // Painted off screen at the client's size and presented at once; when the buffer cannot be
      // made nothing is drawn and 0 is still returned.
      BackBuffer buffer(dc.Get(), client.right, client.bottom);
      if (buffer.Ok()) {
        paint(buffer.Dc());
        buffer.Present();
      }
      return 0;
    }
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, so nothing is drawn behind the buffered paint.
      return 1;
    default:
      // Not a painting message: the caller handles it as usual.
      return std::nullopt;
  }
}

LRESULT CPaintedWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto painted = PaintMessage(hwnd_, message, wParam, [this](HDC dc) { DoPaint(dc); })) return *painted;
  return CWnd::WindowProc(message, wParam, lParam);
}

bool COwnerDrawButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return false;
  const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  *result = TRUE;
  const RECT& item = draw.rcItem;
  BackBuffer buffer(draw.hDC, item.right - item.left, item.bottom - item.top);
  if (!buffer.Ok()) return true;
  // Kept for DoPaint, which draws the pressed, focused or disabled look from it.
  drawState_ = draw.itemState;
  DoPaint(buffer.Dc());
  // A shaped button leaves what lies outside its shape as it was. (Only a button given a shape asks for it:
  // under Wine each question is a round trip to its server, at every paint of every button.)
  Region shape(shaped_ ? CreateRectRgn(0, 0, 0, 0) : nullptr);
  // GetWindowRgn copies the window's region into the empty one made here; ERROR means the button
  // has none after all.
  const bool shaped = shape && GetWindowRgn(hwnd_, shape.Get()) != ERROR;
  // The keyboard's focus, in every button's own look, while the window shows keyboard cues.
  if ((draw.itemState & ODS_FOCUS) && FocusCuesShown(hwnd_))
    DrawFocusRing(buffer.Dc(), RECT{0, 0, item.right - item.left, item.bottom - item.top}, shaped ? shape.Get() : nullptr);
  // The region is in window coordinates, so it is moved to the item's place before it clips the
  // owner's DC; SaveDC and RestoreDC take that clip off again afterwards.
  const int saved = shaped ? SaveDC(draw.hDC) : 0;
  if (shaped) {
    OffsetRgn(shape.Get(), item.left, item.top);
    ExtSelectClipRgn(draw.hDC, shape.Get(), RGN_AND);
  }
  buffer.Present(item.left, item.top);
  if (shaped) RestoreDC(draw.hDC, saved);
  return true;
}

bool COwnerDrawButton::SetShape(HRGN shape) {
  // SetWindowRgn owns the region once it succeeds; shaped_ stays true from then on, so every paint
  // asks for the region.
  if (!hwnd_ || !SetWindowRgn(hwnd_, shape, TRUE)) return false;
  shaped_ = true;
  return true;
}

LRESULT CWnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  // Nothing is left to pass on once the window went during the message (a dialog ending itself).
  if (!hwnd_) return 0;
  return NextSubclass(hwnd_, message, wParam, lParam);
}

bool CWnd::Bind(HWND window) {
  if (!AddSubclass(window, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  // hwnd_ is set only once the chain took the link, so a failed bind leaves the object unbound.
  hwnd_ = window;
  return true;
}

void CWnd::Unbind() {
  if (!hwnd_) return;
  RemoveSubclass(hwnd_, &SubclassProc, kSubclassId);
  hwnd_ = nullptr;
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
                    HWND parent, UINT id) {
  if (hwnd_) return false;
  // Only the own class gets `this` as its create parameter; a window of any other class sends its
  // creation messages before Attach binds it, so the object never sees them.
  const bool ours = std::wcscmp(className, kWindowClass) == 0;
  if (ours && !RegisterWindowClass()) return false;
  HWND window = CreateWindowExW(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleW(nullptr), ours ? this : nullptr);
  if (!window) return false;
  if (ours) return true;
  if (Attach(window)) return true;
  ::DestroyWindow(window);
  return false;
}

bool CWnd::Attach(HWND window) {
  // Refuses when the object already holds a window or the window already has an object.
  if (hwnd_ || !window || FromHandle(window)) return false;
  // hwnd_ is set only while PreSubclassWindow runs, then cleared so that Bind alone decides
  // whether the object holds the window.
  hwnd_ = window;
  PreSubclassWindow();
  hwnd_ = nullptr;
  return Bind(window);
}

HWND CWnd::Detach() {
  HWND window = hwnd_;
  Unbind();
  return window;
}

bool CWnd::DestroyWindow() {
  if (!hwnd_) return false;
  // The object stays bound until the window's WM_NCDESTROY unbinds it.
  return ::DestroyWindow(hwnd_) != FALSE;
}

void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowTextW(hwnd_, text.c_str()); }

std::wstring CWnd::GetWindowText() const { return WindowText(hwnd_); }

void CWnd::ShowWindow(int show) { ::ShowWindow(hwnd_, show); }
bool CWnd::IsWindowVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }
void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) {
  ::MoveWindow(hwnd_, x, y, width, height, repaint);
}
void CWnd::MoveWindow(const RECT& rect, bool repaint) {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}
void CWnd::EnableWindow(bool enable) { ::EnableWindow(hwnd_, enable); }
bool CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
void CWnd::Invalidate(bool erase) { InvalidateRect(hwnd_, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(hwnd_); }
RECT CWnd::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(hwnd_, &rect);
  return rect;
}
RECT CWnd::GetWindowRect() const {
  RECT rect{};
  ::GetWindowRect(hwnd_, &rect);
  return rect;
}
HWND CWnd::GetParent() const { return ::GetParent(hwnd_); }
HWND CWnd::GetDlgItem(int id) const { return ::GetDlgItem(hwnd_, id); }
void CWnd::ModifyStyle(DWORD remove, DWORD add) {
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
}
void CWnd::ModifyStyleEx(DWORD remove, DWORD add) {
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds) { return ::SetTimer(hwnd_, id, milliseconds, nullptr); }
void CWnd::KillTimer(UINT_PTR id) { ::KillTimer(hwnd_, id); }
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(hwnd_, message, wParam, lParam);
}
bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(hwnd_, message, wParam, lParam) != FALSE;
}

CMenu::~CMenu() {
  if (menu_ && owned_) DestroyMenu(menu_);
}

bool CMenu::CreatePopupMenu() {
  if (menu_) return false;
  menu_ = ::CreatePopupMenu();
  return menu_ != nullptr;
}

bool CMenu::AppendOwnerDrawn(UINT commandId, MenuItemBase* item, UINT flags) {
  if (!menu_ || !item) return false;
  item->menu = this;
  return AppendMenuW(menu_, MF_OWNERDRAW | flags, commandId, reinterpret_cast<const wchar_t*>(item)) != FALSE;
}

bool CMenu::AppendOwnerDrawnSubMenu(CMenu& sub, MenuItemBase* item) {
  // Only a submenu this object still owns: after appending, the parent's menu holds it and
  // destroys it with itself, so this one must not.
  if (!sub.menu_ || !sub.owned_) return false;
  if (!AppendOwnerDrawn(static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub.menu_)), item, MF_POPUP)) return false;
  sub.owned_ = false;
  return true;
}

UINT CMenu::TrackPopupMenu(int x, int y, HWND owner) {
  if (!menu_) return 0;
  // The owner must be in front, or the menu does not close when the user clicks elsewhere.
  SetForegroundWindow(owner);
  UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, owner, nullptr));
  // A message posted to the owner after tracking, so its thread gets one as the menu closes.
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen;
}

bool PreTranslateChain(MSG* message) {
  HWND desktop = GetDesktopWindow();
  // From the message's window up through its ancestors, the desktop excluded; the first that takes
  // the message ends the walk.
  for (HWND window = message->hwnd; window && window != desktop; window = GetAncestor(window, GA_PARENT)) {
    CWnd* target = CWnd::FromHandle(window);
    if (target && target->PreTranslateMessage(message)) return true;
  }
  return false;
}

bool OfferNavigationKey(MSG* message) {
  if (message->message != WM_KEYDOWN && message->message != WM_KEYUP) return false;
  // Only the root window's object is asked, for a key of any of its children.
  CWnd* top = message->hwnd ? CWnd::FromHandle(GetAncestor(message->hwnd, GA_ROOT)) : nullptr;
  return top && top->OnNavigationKey(message);
}

void PumpMessage(MSG* message) {
  // A message either one takes is neither translated nor dispatched.
  if (OfferNavigationKey(message) || PreTranslateChain(message)) return;
  TranslateMessage(message);
  DispatchMessageW(message);
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return -1;
    PumpMessage(&message);
  }
  // After WM_QUIT, wParam holds the exit code PostQuitMessage gave.
  return static_cast<int>(message.wParam);
}

}  // namespace tarn::win
