#include "components/flyout/flyout_menu.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "core/util/bytes.h"
#include "win/framework/accessible.h"
#include "win/framework/font_set.h"

namespace flyout {

namespace {

constexpr wchar_t kMenuClass[] = L"TarnFlyoutMenu";
// Where a menu window keeps its level: the first of the class's extra bytes.
constexpr int kLevelSlot = 0;
constexpr int kTextLeft = 12;
constexpr int kTextRight = 28;  // room for the sub-menu arrow
constexpr int kNarrowest = 120;
// A reader's default action on a row, posted to the row's window so it runs on the menu's own turn.
constexpr UINT kRowActionMessage = WM_APP + 1;

HINSTANCE Module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Module), &module);
  return module;
}

// The one menu of the process, and menus that were closed while one of their handlers was still running.
// A menu is only deleted once no handler and no call of ours is on the stack any more.
std::unique_ptr<Menu> current;
Menu* menuWithKeyboard = nullptr;  // the menu the thread's keyboard hook serves
std::vector<std::unique_ptr<Menu>> retired;
int depth = 0;

class DispatchScope {
 public:
  DispatchScope() { ++depth; }
  ~DispatchScope() {
    if (--depth != 0) return;
    if (current && !current->open()) retired.push_back(std::move(current));
    if (retired.empty()) return;
    ++depth;  // a menu being deleted may still get messages
    auto doomed = std::move(retired);
    retired.clear();
    doomed.clear();
    --depth;
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

RECT WorkArea(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return screen;
}

}  // namespace

std::optional<std::vector<Item>> DecodeItems(const void* array, int count) {
  if (array == nullptr || count <= 0 || std::size_t(count) > kFlyoutMaxItems) return std::nullopt;
  const tarn::ByteView bytes(static_cast<const std::uint8_t*>(array), std::size_t(count) * kFlyoutItemSize);
  std::vector<Item> items(count);
  for (int i = 0; i < count; ++i) {
    const std::size_t base = std::size_t(i) * kFlyoutItemSize;
    const std::uint32_t parent = tarn::ReadU32(bytes, base);
    Item& item = items[i];
    item.id = tarn::ReadU32(bytes, base + 4);
    // The message carries the id in a low word; a larger one could only be reported wrong.
    if (item.id > 0xFFFF) return std::nullopt;
    const std::u16string text = tarn::ReadTextField(bytes, base + 8, kFlyoutTextUnits);
    item.text.assign(text.begin(), text.end());
    if (parent == kFlyoutTopLevel) {
      item.topId = item.id;
    } else {
      // Parents come first; anything else would be a loop or point outside the array.
      if (parent >= std::uint32_t(i)) return std::nullopt;
      item.parent = int(parent);
      item.topId = items[parent].topId;
      items[parent].children.push_back(i);
    }
  }
  return items;
}

Menu::Menu(const Settings& settings, std::vector<Item> items, std::unique_ptr<Skin> skin)
    : settings_(settings), items_(std::move(items)), skin_(std::move(skin)) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // The menu font at the owner's display scale: a per-monitor aware program on a monitor other than the
  // main one would get the main one's size from the plain call.
  const UINT ownerDpi = settings_.owner ? GetDpiForWindow(settings_.owner) : 0;
  const BOOL read = ownerDpi ? SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, ownerDpi)
                             : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  if (read) {
    // The menu's own font, unless the texts are in a script it lacks: then, at its size, a face that has
    // their letters (a translated program on a system whose menu font is for another script).
    std::wstring texts;
    for (const Item& item : items_) texts += item.text;
    LOGFONTW font = metrics.lfMenuFont;
    tarn::win::Font menuFont(CreateFontIndirectW(&font));
    if (menuFont && !tarn::win::MissingGlyphs(menuFont.Get(), texts).empty()) {
      const std::wstring face = tarn::win::ChooseFontFace({font.lfFaceName}, texts);
      if (face != font.lfFaceName && face.size() < LF_FACESIZE) {
        wcscpy_s(font.lfFaceName, face.c_str());
        font.lfCharSet = DEFAULT_CHARSET;
        menuFont = tarn::win::Font(CreateFontIndirectW(&font));
      }
    }
    font_ = std::move(menuFont);
  }
}

Menu::~Menu() { Close(); }

bool Menu::Open() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DROPSHADOW;
  wc.lpfnWndProc = &Menu::WindowProc;
  // The level a window shows; its user data is left to the accessible description's chain.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = Module();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kMenuClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  POINT cursor{};
  GetCursorPos(&cursor);
  lastPointer_ = cursor;
  // Opened from the keyboard: below the control it came from, its first row lit for the arrows.
  RECT anchor{cursor.x, cursor.y, cursor.x, cursor.y};
  const auto keyboardAnchor = static_cast<HWND>(GetPropW(settings_.owner, kFlyoutKeyboardAnchor));
  RECT control{};
  const bool byKeyboard = keyboardAnchor && IsWindow(keyboardAnchor) && GetWindowRect(keyboardAnchor, &control);
  if (byKeyboard) anchor = RECT{control.left, control.bottom, control.left, control.bottom};
  if (!OpenLevel(-1, anchor)) {
    Close();
    return false;
  }
  if (byKeyboard) levels_[0]->hot = 0;
  // Like a system menu, the menu never takes activation from its owner: the owner keeps its look, and the
  // keys reach the menu through a hook on this thread. The top level follows the mouse over the whole
  // screen: that is how a click outside is seen.
  HWND root = levels_[0]->window;
  ShowWindow(root, SW_SHOWNOACTIVATE);
  SetCapture(root);
  menuWithKeyboard = this;
  keyboardHook_ = SetWindowsHookExW(WH_KEYBOARD, &Menu::KeyboardProc, nullptr, GetCurrentThreadId());
  NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, root, OBJID_CLIENT, CHILDID_SELF);
  if (levels_[0]->hot >= 0) NotifyWinEvent(EVENT_OBJECT_FOCUS, root, OBJID_CLIENT, levels_[0]->hot + 1);
  return true;
}

void Menu::Close() {
  if (closing_ || levels_.empty()) return;
  closing_ = true;
  pressed_.reset();
  if (keyboardHook_ != nullptr) UnhookWindowsHookEx(keyboardHook_);
  keyboardHook_ = nullptr;
  if (menuWithKeyboard == this) menuWithKeyboard = nullptr;
  if (GetCapture() == levels_[0]->window) ReleaseCapture();
  CloseLevelsAfter(0);
  if (levels_[0]->window != nullptr) {
    NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, levels_[0]->window, OBJID_CLIENT, CHILDID_SELF);
    DestroyWindow(levels_[0]->window);
  }
  levels_.clear();
  closing_ = false;
}

void Menu::Abandon() {
  // A window of the menu went away without us, most likely with its owner. The others may be in the middle
  // of their own destruction, so they are not destroyed here: they are cut loose and asked to close.
  closing_ = true;
  pressed_.reset();
  if (keyboardHook_ != nullptr) UnhookWindowsHookEx(keyboardHook_);
  keyboardHook_ = nullptr;
  if (menuWithKeyboard == this) menuWithKeyboard = nullptr;
  for (const auto& level : levels_) {
    if (level->window == nullptr) continue;
    SetWindowLongPtrW(level->window, kLevelSlot, 0);
    if (GetCapture() == level->window) ReleaseCapture();
    PostMessageW(level->window, WM_CLOSE, 0, 0);
  }
  levels_.clear();
  closing_ = false;
}

int Menu::LevelWidth(const std::vector<int>& items) const {
  int widest = 0;
  const tarn::win::ClientDc screen(nullptr);
  if (const HDC dc = screen.Get()) {
    const tarn::win::SelectScope select(dc, MenuFont());
    for (int index : items) {
      SIZE size{};
      const std::wstring& text = items_[index].text;
      if (GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size)) widest = std::max<int>(widest, size.cx);
    }
  }
  return std::max({widest + kTextLeft + kTextRight, settings_.minimumWidth, kNarrowest});
}

HGDIOBJ Menu::MenuFont() const { return font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT); }

// `anchor`: the pointer for the top level, the screen rectangle of the parent item for a sub-menu.
bool Menu::OpenLevel(int parentItem, const RECT& anchor) {
  auto level = std::make_unique<Level>();
  level->menu = this;
  level->index = levels_.size();
  level->parentItem = parentItem;
  if (parentItem < 0) {
    for (int i = 0; i < int(items_.size()); ++i)
      if (items_[i].parent < 0) level->items.push_back(i);
  } else {
    level->items = items_[parentItem].children;
  }
  if (level->items.empty()) return false;

  const int width = LevelWidth(level->items);
  const int height = int(level->items.size()) * settings_.itemHeight;
  const RECT work = WorkArea(POINT{anchor.left, anchor.top});
  // To the right of the anchor and down from it; to the left or up where the screen ends.
  int x = anchor.right;
  if (x + width > work.right) x = anchor.left - width;
  int y = anchor.top;
  if (y + height > work.bottom) y = parentItem < 0 ? anchor.top - height : work.bottom - height;
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  level->bounds = {x, y, x + width, y + height};

  const bool top = parentItem < 0;
  HWND owner = top ? GetAncestor(settings_.owner, GA_ROOT) : levels_[0]->window;
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  Level* raw = level.get();
  levels_.push_back(std::move(level));
  raw->window = CreateWindowExW(exStyle, kMenuClass, L"", WS_POPUP, x, y, width, height, owner, nullptr, Module(), raw);
  if (raw->window == nullptr) {
    levels_.pop_back();
    return false;
  }
  Describe(*raw);
  if (!top) ShowWindow(raw->window, SW_SHOWNOACTIVATE);
  return true;
}

void Menu::Describe(Level& level) {
  // Readers hear the level as a menu and its rows as items, the lit one as focused.
  tarn::win::AccessibleDescription d;
  d.role = ROLE_SYSTEM_MENUPOPUP;
  d.name = [this, &level] { return level.parentItem >= 0 ? items_[level.parentItem].text : std::wstring(); };
  d.namesWindow = true;
  d.itemCount = [&level] { return int(level.items.size()); };
  d.item = [this, &level](int child) {
    const int row = child - 1;
    const Item& item = items_[level.items[row]];
    tarn::win::AccessibleItem part;
    part.name = item.text;
    part.role = ROLE_SYSTEM_MENUITEM;
    part.state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (row == level.hot) part.state |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_SELECTED;
    if (!item.children.empty()) part.state |= STATE_SYSTEM_HASPOPUP;
    part.defaultAction = item.children.empty() ? L"Execute" : L"Open";
    const int top = level.bounds.top + row * settings_.itemHeight;
    part.screen = RECT{level.bounds.left, top, level.bounds.right, top + settings_.itemHeight};
    return part;
  };
  d.focusedItem = [&level] { return level.hot >= 0 ? level.hot + 1 : 0; };
  const HWND window = level.window;
  d.doItemDefault = [window](int child) { PostMessageW(window, kRowActionMessage, WPARAM(child - 1), 0); };
  tarn::win::MakeAccessible(level.window, std::move(d));
}

LRESULT CALLBACK Menu::KeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  DispatchScope scope;
  const bool pressed = (lParam & (LPARAM(1) << 31)) == 0;
  if (code == HC_ACTION && menuWithKeyboard != nullptr) {
    // The menu's keys go to the menu only, their releases too; every other key goes on to the owner.
    const bool handled = pressed ? menuWithKeyboard->OnKey(wParam)
                                 : (wParam == VK_ESCAPE || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT ||
                                    wParam == VK_RIGHT || wParam == VK_RETURN || wParam == VK_SPACE);
    if (handled) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Menu::CloseLevelsAfter(std::size_t level) {
  while (levels_.size() > level + 1) {
    if (pressed_ && pressed_->level == levels_.size() - 1) pressed_.reset();
    if (levels_.back()->window != nullptr) DestroyWindow(levels_.back()->window);
    levels_.pop_back();
  }
}

LRESULT CALLBACK Menu::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DispatchScope scope;
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, kLevelSlot,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* level = reinterpret_cast<Level*>(GetWindowLongPtrW(hwnd, kLevelSlot));
  if (level == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, kLevelSlot, 0);
      level->window = nullptr;
      if (!level->menu->closing_) level->menu->Abandon();
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      const tarn::win::PaintDc paint(hwnd);
      level->menu->Paint(*level, paint.Get());
      return 0;
    }
    case kRowActionMessage:
      if (int(wParam) < int(level->items.size())) level->menu->Activate(Hit{level->index, int(wParam)}, true);
      return 0;
  }
  if (level->index == 0) return level->menu->RootProc(hwnd, msg, wParam, lParam);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Menu::RootProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      // The menu opens under the pointer: its corner item lights up only once the pointer really moves.
      const POINT point = ScreenPoint(lParam);
      if (point.x == lastPointer_.x && point.y == lastPointer_.y) return 0;
      lastPointer_ = point;
      if (const auto hit = HitTest(point)) Hover(*hit);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      const auto hit = HitTest(ScreenPoint(lParam));
      if (!hit) {
        Close();  // a click outside
      } else if (msg == WM_LBUTTONDOWN) {
        pressed_ = hit;
        Hover(*hit);
        Repaint(hit->level);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const auto hit = HitTest(ScreenPoint(lParam));
      const auto was = pressed_;
      pressed_.reset();
      if (was && was->level < levels_.size()) Repaint(was->level);
      // Only a press that began in the menu picks: the release of the click that opened it does not.
      if (hit && was) Activate(*hit, false);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) Close();
      return 0;
    case WM_ACTIVATEAPP:
      if (!wParam) Close();  // the user went to another program
      break;
    case WM_CANCELMODE:
    case WM_CLOSE:
      Close();
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

POINT Menu::ScreenPoint(LPARAM lParam) const {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (!levels_.empty()) ClientToScreen(levels_[0]->window, &point);
  return point;
}

std::optional<Menu::Hit> Menu::HitTest(POINT point) const {
  for (std::size_t k = levels_.size(); k-- > 0;) {
    const Level& level = *levels_[k];
    if (!PtInRect(&level.bounds, point)) continue;
    const int row = (point.y - level.bounds.top) / settings_.itemHeight;
    if (row >= 0 && row < int(level.items.size())) return Hit{k, row};
  }
  return std::nullopt;
}

void Menu::Hover(const Hit& hit) {
  Level& level = *levels_[hit.level];
  const int item = level.items[hit.row];
  if (levels_.size() > hit.level + 1 && levels_[hit.level + 1]->parentItem == item) {
    CloseLevelsAfter(hit.level + 1);  // its sub-menu is already open
  } else {
    CloseLevelsAfter(hit.level);
    if (!items_[item].children.empty()) {
      const int top = level.bounds.top + hit.row * settings_.itemHeight;
      OpenLevel(item, RECT{level.bounds.left, top, level.bounds.right, top + settings_.itemHeight});
    }
  }
  if (level.hot != hit.row) {
    level.hot = hit.row;
    Repaint(hit.level);
  }
}

void Menu::Activate(const Hit& hit, bool fromKeyboard) {
  const int item = levels_[hit.level]->items[hit.row];
  if (items_[item].children.empty()) {
    Pick(item);
    return;
  }
  Hover(hit);
  if (fromKeyboard && levels_.size() > hit.level + 1) {
    levels_[hit.level + 1]->hot = 0;
    Repaint(hit.level + 1);
  }
}

void Menu::Pick(int item) {
  const HWND owner = settings_.owner;
  const WPARAM id = items_[item].id & 0xFFFF;
  const LPARAM topId = items_[item].topId & 0xFFFF;
  Close();
  PostMessageW(owner, kFlyoutChosenMessage, id, topId);
}

bool Menu::OnKey(WPARAM key) {
  if (levels_.empty()) return false;
  const std::size_t k = levels_.size() - 1;
  Level& level = *levels_[k];
  const int count = int(level.items.size());
  switch (key) {
    case VK_ESCAPE:
      Close();
      break;
    case VK_DOWN:
      level.hot = (level.hot + 1) % count;
      Repaint(k);
      break;
    case VK_UP:
      level.hot = level.hot <= 0 ? count - 1 : level.hot - 1;
      Repaint(k);
      break;
    case VK_RIGHT:
      if (level.hot >= 0 && !items_[level.items[level.hot]].children.empty()) Activate(Hit{k, level.hot}, true);
      break;
    case VK_LEFT:
      if (k > 0) CloseLevelsAfter(k - 1);
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (level.hot >= 0) Activate(Hit{k, level.hot}, true);
      break;
    default:
      return false;
  }
  return true;
}

void Menu::Repaint(std::size_t level) const {
  if (level >= levels_.size()) return;
  InvalidateRect(levels_[level]->window, nullptr, FALSE);
  // The lit row is where a reader's focus is.
  const Level& shown = *levels_[level];
  if (shown.hot >= 0 && shown.hot != shown.announced) {
    shown.announced = shown.hot;
    NotifyWinEvent(EVENT_OBJECT_FOCUS, shown.window, OBJID_CLIENT, shown.hot + 1);
  }
}

void Menu::Paint(const Level& level, HDC dc) const {
  const int width = level.bounds.right - level.bounds.left;
  const int height = level.bounds.bottom - level.bounds.top;
  // Drawn off screen and shown in one copy, so hovering never flickers; straight onto the window when
  // there is no memory for the copy.
  const tarn::win::BackBuffer buffer(dc, width, height);
  const HDC target = buffer.Ok() ? buffer.Dc() : dc;
  const tarn::win::SelectScope selectFont(target, MenuFont());
  SetBkMode(target, TRANSPARENT);

  for (int row = 0; row < int(level.items.size()); ++row) {
    const Item& item = items_[level.items[row]];
    const RECT area{0, row * settings_.itemHeight, width, (row + 1) * settings_.itemHeight};
    Look look = Look::Normal;
    if (pressed_ && pressed_->level == level.index && pressed_->row == row) {
      look = Look::Pressed;
    } else if (level.hot == row) {
      look = Look::Hover;
    }
    skin_->DrawBackground(target, area, !item.children.empty(), look);
    SetTextColor(target, skin_->TextColour(look));
    RECT text{area.left + kTextLeft, area.top, area.right - kTextRight, area.bottom};
    DrawTextW(target, item.text.c_str(), int(item.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  // Without pictures a thin frame keeps the plain panel apart from a dark window under it.
  if (!skin_->HasPicture(kFlyoutNormal)) skin_->DrawPlainFrame(target, RECT{0, 0, width, height});
  buffer.Present();
}

bool ShowMenu(const Settings& settings, std::vector<Item> items, std::unique_ptr<Skin> skin) {
  DispatchScope scope;
  if (current) {
    current->Close();
    retired.push_back(std::move(current));
  }
  auto menu = std::make_unique<Menu>(settings, std::move(items), std::move(skin));
  if (!menu->Open()) {
    retired.push_back(std::move(menu));
    return false;
  }
  current = std::move(menu);
  return true;
}

void CloseMenu() {
  DispatchScope scope;
  if (!current) return;
  current->Close();
  retired.push_back(std::move(current));
}

void AbandonAtExit() {
  // Windows and GDI objects go with the process; destroying them now would run window code at exit.
  static_cast<void>(current.release());
  for (auto& menu : retired) static_cast<void>(menu.release());
  retired.clear();
}

void ReleaseAtUnload() {
  CloseMenu();
  UnregisterClassW(kMenuClass, Module());
}

}  // namespace flyout
