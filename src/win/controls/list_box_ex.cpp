#include "win/controls/list_box_ex.h"

#include "win/controls/control_messages.h"
#include "win/framework/accessible.h"
#include "win/framework/gdiplus_util.h"
#include "win/framework/win_util.h"
#include "win/res/event_icons.h"

namespace tarn::win {

namespace {

// One name editor in the whole program at a time.
const CListBoxEx* openEditorOwner = nullptr;

unsigned ItemData(unsigned code, unsigned value) { return (code << 24) | (value & 0xFFFFFF); }

}  // namespace

// The edit over the row; the list sees its keys and its loss of focus.
class CListBoxEx::NameEditor : public CEdit {
 public:
  explicit NameEditor(CListBoxEx& list) : list_(list) {}

  // Enter, Escape and Space are the editor's own, never the key filter of the window it sits in (which
  // keeps them from closing that window or pressing its buttons): Space types a space, Enter commits,
  // Escape cancels. They are dispatched here, before any window around the editor sees them.
  bool PreTranslateMessage(MSG* message) override {
    if (!IsSwallowedKey(*message) || message->hwnd != hwnd_) return false;
    // Only Space becomes a character: a single-line edit has no use for Enter's or Escape's.
    if (message->wParam == VK_SPACE) TranslateMessage(message);
    DispatchMessageW(message);
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYUP && wParam == VK_RETURN) {
      list_.CommitRename();
      return 0;
    }
    if (message == WM_KEYUP && wParam == VK_ESCAPE) {
      list_.CancelRename();
      return 0;
    }
    if (message == WM_KILLFOCUS) {
      LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      list_.CommitRename();
      return result;
    }
    return CEdit::WindowProc(message, wParam, lParam);
  }

 private:
  CListBoxEx& list_;
};

// The six event icons, decoded at the first row that shows one and kept while the list lives.
struct CListBoxEx::EventIcons {
  layout::Scale scale;
  std::unique_ptr<Gdiplus::Bitmap> pictures[3][2];
};

CListBoxEx::CListBoxEx()
    : selectedTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      textColour(GetSysColor(COLOR_WINDOWTEXT)),
      selectionColour(GetSysColor(COLOR_HIGHLIGHT)) {}

CListBoxEx::~CListBoxEx() {
  if (openEditorOwner == this) openEditorOwner = nullptr;
}

bool CListBoxEx::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  itemHeight = ScaleOf(parent)(20);
  selectedTextColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  textColour = GetSysColor(COLOR_WINDOWTEXT);
  selectionColour = GetSysColor(COLOR_HIGHLIGHT);
  if (!CListBox::Create(style, rect, parent, id)) return false;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Fonts().Get(TextKind::List, ScaleOf(hwnd_).Dpi())), FALSE);
  return true;
}

void CListBoxEx::SetBackgroundBrush(Brush brush) {
  backgroundBrush_ = std::move(brush);
  if (hwnd_) Invalidate(true);
}

HWND CListBoxEx::EditorWindow() const { return editor_ ? editor_->GetSafeHwnd() : nullptr; }

std::wstring CListBoxEx::RowText(int row) const {
  LRESULT length = SendMessage(LB_GETTEXTLEN, row);
  if (length == LB_ERR) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied = SendMessage(LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

int CListBoxEx::AddRow(unsigned value, const std::wstring& text, unsigned code, bool openEditor) {
  CloseEditor();
  LRESULT row = SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (row < 0) return -1;
  SendMessage(LB_SETITEMDATA, row, code != 0 ? ItemData(code, value) : value);
  SendMessage(LB_SETCURSEL, row);
  if (openEditor) StartRename(static_cast<int>(row));
  return static_cast<int>(row);
}

int CListBoxEx::InsertRow(int row, const std::wstring& text, unsigned code, unsigned value) {
  LRESULT at = SendMessage(LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) return -1;
  SendMessage(LB_SETITEMDATA, at, ItemData(code, value));
  SendMessage(LB_SETCURSEL, at);
  return static_cast<int>(at);
}

int CListBoxEx::ReplaceRow(int row, const std::wstring& text, unsigned code, unsigned value) {
  if (SendMessage(LB_DELETESTRING, row) == LB_ERR) return -1;
  LRESULT at = SendMessage(LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) return -1;
  SendMessage(LB_SETITEMDATA, at, code != 0 ? ItemData(code, value) : value);
  SendMessage(LB_SETCURSEL, at);
  return static_cast<int>(at);
}

int CListBoxEx::RowUnderCursor() const {
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(hwnd_, &cursor);
  return LOWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(cursor.x, cursor.y)));
}

bool CListBoxEx::StartRename(int row) {
  if (openEditorOwner || editingRow_ >= 0) return false;
  RECT rect;
  if (SendMessage(LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR) return false;
  InvalidateRect(hwnd_, &rect, FALSE);
  std::wstring text = RowText(row);
  auto editor = std::make_unique<NameEditor>(*this);
  if (!editor->CreateEx(0, L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL,
                        rect, hwnd_, 0)) {
    return false;
  }
  editingRow_ = row;
  openEditorOwner = this;
  editor->SendMessage(EM_LIMITTEXT, 10);
  editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Fonts().Get(TextKind::List, ScaleOf(hwnd_).Dpi())), TRUE);
  editor->SendMessage(EM_SETSEL, 0, -1);
  editor_ = std::move(editor);
  SetFocus(*editor_);
  return true;
}

void CListBoxEx::CloseEditor() {
  if (editingRow_ < 0) return;
  editingRow_ = -1;  // first, so the editor's loss of focus while it goes commits nothing
  if (openEditorOwner == this) openEditorOwner = nullptr;
  // Closed by its own key: the keyboard goes on in the list, not nowhere.
  const bool hadFocus = editor_ && editor_->GetSafeHwnd() && ::GetFocus() == editor_->GetSafeHwnd();
  // The object stays until the next editor: this may run inside one of its own messages.
  if (editor_) editor_->DestroyWindow();
  if (hadFocus) ::SetFocus(hwnd_);
  Invalidate(true);
}

void CListBoxEx::CommitRename() {
  if (editingRow_ < 0 || !editor_ || !editor_->GetSafeHwnd()) return;
  const int row = editingRow_;
  std::wstring text = editor_->GetWindowText();
  if (text.size() > 2048) text.resize(2048);
  LRESULT data = SendMessage(LB_GETITEMDATA, row);
  SendMessage(LB_DELETESTRING, row);
  LRESULT at = SendMessage(LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text.c_str()));
  if (at >= 0) {
    SendMessage(LB_SETITEMDATA, at, data);
    SendMessage(LB_SETCURSEL, at);
  }
  CloseEditor();
  if (HWND parent = GetParent()) ::PostMessageW(parent, ListRenameMessage, GetDlgCtrlID(hwnd_), row);
}

void CListBoxEx::CancelRename() {
  if (editingRow_ < 0) return;
  SendMessage(LB_SETCURSEL, editingRow_);
  CloseEditor();
}

bool CListBoxEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(itemHeight);
      *result = TRUE;
      return true;
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      *result = TRUE;
      return true;
    case WM_COMMAND: {
      HWND parent = GetParent();
      switch (HIWORD(wParam)) {
        case LBN_SELCHANGE:
          if (parent) ::PostMessageW(parent, ListSelChangeMessage, GetDlgCtrlID(hwnd_), RowUnderCursor());
          break;
        case LBN_DBLCLK:
          if (renameEnabled && !IsEditing() && parent) StartRename(RowUnderCursor());
          break;
        default:
          return false;
      }
      *result = 0;
      return true;
    }
    default:
      return false;
  }
}

void CListBoxEx::DrawRow(const DRAWITEMSTRUCT& draw) {
  HDC dc = draw.hDC;
  const RECT& r = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  auto fill = [&](COLORREF colour) {
    Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
  };
  if (selected) {
    fill(selectionColour);
  } else if (backgroundBrush_) {
    // Also for a whole redraw, so a row drawn again never shows old text under the new.
    FillRect(dc, &r, backgroundBrush_.Get());
  }
  SetTextColor(dc, selected ? selectedTextColour : textColour);
  if ((draw.itemAction & ODA_FOCUS) && selected) fill(selectionColour);
  if (draw.itemState & ODS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  if (static_cast<int>(draw.itemID) < 0) return;

  std::wstring text = RowText(static_cast<int>(draw.itemID));
  const layout::Scale scale = ScaleOf(hwnd_);
  SelectScope font(dc, Fonts().Get(TextKind::List, scale.Dpi()));
  SetBkMode(dc, TRANSPARENT);
  const unsigned code = static_cast<unsigned>(draw.itemData) >> 24;
  if (code >= 2 && code <= 4) {
    if (Gdiplus::Bitmap* icon = EventIcon(code, selected, scale)) {
      Gdiplus::Graphics graphics(dc);
      graphics.DrawImage(icon, r.left + scale(5), r.top + scale(1), scale(iconWidth), scale(iconHeight));
    }
  }
  RECT textRect{code == 0 ? r.left + scale(5) : r.left + scale(iconWidth + 10), r.top, r.right, r.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
  // The list box never hears that it lost the focus (see WM_KILLFOCUS): the ring asks where the focus is.
  if ((draw.itemState & ODS_FOCUS) && ::GetFocus() == hwnd_ && FocusCuesShown(hwnd_)) DrawFocusRing(dc, r);
}

Gdiplus::Bitmap* CListBoxEx::EventIcon(unsigned code, bool selected, layout::Scale scale) {
  // The icons made for the list's scale, drawn at their own size.
  if (!icons_ || icons_->scale != scale) {
    icons_ = std::make_unique<EventIcons>();
    icons_->scale = scale;
    for (int kind = 0; kind < 3; ++kind)
      for (int look = 0; look < 2; ++look)
        icons_->pictures[kind][look] = LoadResourcePicture(resources::kEventIconIds[kind][look], iconModule, scale.percent);
  }
  return icons_->pictures[code - 2][selected ? 1 : 0].get();
}

LRESULT CListBoxEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client = GetClientRect();
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (IsWindowEnabled()) {
        if (!backgroundBrush_) break;
        FillRect(dc, &client, backgroundBrush_.Get());
      } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_INACTIVEBORDER));
      }
      return 1;
    }
    case WM_ENABLE:
      Invalidate(true);
      break;
    case WM_KILLFOCUS:
      Invalidate();  // only the focus ring goes
      return 0;      // the list keeps its look when the focus goes
    case WM_KEYDOWN:
      // F2 renames the selected row, as a double click does.
      if (wParam == VK_F2 && renameEnabled && !IsEditing()) {
        const LRESULT row = SendMessage(LB_GETCURSEL);
        if (row != LB_ERR) StartRename(static_cast<int>(row));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Having never heard that it lost the focus, the list box's own handling would not take it back, and
      // an editor open in another list would never commit. Its own open editor stays: a click there does
      // not end the renaming.
      if (!IsEditing() && ::GetFocus() != hwnd_) ::SetFocus(hwnd_);
      break;
    case WM_DESTROY:
      CloseEditor();
      break;
    default:
      break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
