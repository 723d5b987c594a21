/*
 * Gives a window a screen-reader object built from an AccessibleDescription of callbacks.
 * MakeAccessible subclasses the window, and on WM_GETOBJECT the subclass creates an object that
 * answers from the description. Whatever the description leaves open goes to the standard object
 * from oleacc.dll. The description sits in a Shared block held by the subclass and by every object
 * it hands out; WM_NCDESTROY clears its alive flag, so objects still held by a reader then answer
 * CO_E_OBJNOTCONNECTED. The file also sends button clicks with a keyboard flag, manages keyboard
 * cues and draws the focus ring.
 */
#include "win/framework/accessible.h"

#include <memory>
#include <utility>

#include "core/layout/palette.h"
#include "win/framework/gdi.h"
#include "win/framework/subclass.h"
#include "win/platform/win_library.h"

namespace tarn::win {

namespace {

// Our place in the window's chain of handlers, apart from CWnd's; its data is the window's description.
constexpr UINT_PTR kAccessibleSubclassId = 0x7A2F;

// The description and whether its window still lives: an object a reader holds may outlive the window,
// and the description's functions reach into the window's object.
struct Shared {
  AccessibleDescription description;
  // Cleared by the subclass at WM_NCDESTROY; objects check it together with IsWindow.
  bool alive = true;
};

// The readers' library, loaded when a reader first asks a window: most runs never meet one, and the
// library is then no part of the start. Never unloaded: the objects it makes may outlive all our windows.
SystemLibrary& ReaderLibrary() {
  // The library is allocated with new and never deleted, so no destructor runs at exit to unload
  // it. The function-local static creates it on the first call only.
  static SystemLibrary& library = *new SystemLibrary(L"oleacc.dll");
  return library;
}

HRESULT StandardObject(HWND window, LONG objectId, IAccessible** object) {
  *object = nullptr;
  // When the function can't be found, the caller gets E_NOTIMPL and a null object; NewObject then
  // builds an object with no standard fallback.
  const auto create = ReaderLibrary().Function<decltype(CreateStdAccessibleObject)>("CreateStdAccessibleObject");
  if (!create) return E_NOTIMPL;
  return create(window, objectId, __uuidof(IAccessible), reinterpret_cast<void**>(object));
}

// The string is built from the length, so embedded nulls are kept. The result is null when
// allocation fails.
BSTR Bstr(const std::wstring& text) { return SysAllocStringLen(text.data(), UINT(text.size())); }

HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An empty text answers S_FALSE with a null string: the property has no value.
  if (text.empty()) return S_FALSE;
  *out = Bstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// One reader's view of the window's client area. Each query checks Alive first. Described rows
// (child ids 1..itemCount) and the window itself are then answered from the description, and
// anything left goes to standard_, which may be null.
class AccessibleObject final : public IAccessible {
 public:
  AccessibleObject(HWND window, std::shared_ptr<Shared> shared, IAccessible* standard)
      : window_(window), shared_(std::move(shared)), standard_(standard) {}
  ~AccessibleObject() {
    if (standard_) standard_->Release();
  }
  AccessibleObject(const AccessibleObject&) = delete;
  AccessibleObject& operator=(const AccessibleObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The rows of a list box are enumerated by its standard object.
    if (iid == __uuidof(IEnumVARIANT) && standard_ && Desc().standardState) return standard_->QueryInterface(iid, out);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The last Release deletes the object, and the destructor releases standard_.
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers use the interface directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    return standard_ ? standard_->get_accParent(parent) : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // A description that lists rows reports their count. Otherwise the count comes from the
    // standard object, or stays 0 without one.
    if (Desc().itemCount) {
      *count = Desc().itemCount();
      return S_OK;
    }
    return standard_ ? standard_->get_accChildCount(count) : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Any id that isn't a described row, CHILDID_SELF included, is invalid here.
    if (Desc().itemCount) return ItemId(child) > 0 ? S_FALSE : E_INVALIDARG;  // rows are simple children
    return standard_ ? standard_->get_accChild(child, out) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Row ids are answered from the row's entry. A hidden window answers an empty name, whatever
    // its name callback says.
    if (const int item = ItemId(child); item > 0) return Text(Desc().item(item).name, name);
    if (IsSelf(child)) {
      if (Desc().hidden) return Text(L"", name);
      if (Desc().name) return Text(Desc().name(), name);
    }
    return standard_ ? standard_->get_accName(child, name) : Text(L"", name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child) && Desc().value) return Text(Desc().value(), value);
    // Without standardState, the window itself has an empty value unless the description gives
    // one; the standard object is not consulted.
    if (IsSelf(child) && !Desc().standardState) return Text(L"", value);
    return standard_ ? standard_->get_accValue(child, value) : Text(L"", value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child) && Desc().description) return Text(Desc().description(), text);
    // Rows and undescribed windows answer an empty description; the standard object is never
    // asked.
    return Text(L"", text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    long value = 0;
    if (const int item = ItemId(child); item > 0) {
      value = Desc().item(item).role;
    } else if (IsSelf(child) && Desc().hidden) {
      value = ROLE_SYSTEM_GRAPHIC;
    } else if (IsSelf(child) && Desc().role) {
      value = Desc().role;
    } else {
      return standard_ ? standard_->get_accRole(child, role) : E_INVALIDARG;
    }
    role->vt = VT_I4;
    role->lVal = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    long value = 0;
    if (const int item = ItemId(child); item > 0) {
      value = Desc().item(item).state;
    } else if (IsSelf(child)) {
      value = SelfState();
    } else {
      return standard_ ? standard_->get_accState(child, state) : E_INVALIDARG;
    }
    state->vt = VT_I4;
    state->lVal = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Text(L"", help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override { return Text(L"", shortcut); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // A focused row wins over the window; a focusedItem answer of 0 or less means no row has
    // focus.
    if (Desc().focusedItem) {
      if (const int item = Desc().focusedItem(); item > 0) {
        focus->vt = VT_I4;
        focus->lVal = item;
        return S_OK;
      }
    }
    // Otherwise the window itself is reported when it holds the focus; failing that, the standard
    // object answers.
    if (GetFocus() == window_) {
      focus->vt = VT_I4;
      focus->lVal = CHILDID_SELF;
      return S_OK;
    }
    return standard_ ? standard_->get_accFocus(focus) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Selection comes only from the standard object, and only with standardState; otherwise
    // S_FALSE reports nothing selected.
    return standard_ && Desc().standardState ? standard_->get_accSelection(selection) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (const int item = ItemId(child); item > 0) return Text(Desc().item(item).defaultAction, action);
    if (IsSelf(child) && Desc().defaultAction) return Text(Desc().defaultAction(), action);
    if (IsSelf(child) && !Desc().standardState) return Text(L"", action);
    return standard_ ? standard_->get_accDefaultAction(child, action) : Text(L"", action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    // Focus is taken here only for a focusable window that is enabled and visible. Other flags and
    // children go to the standard object.
    if (IsSelf(child) && (flags & SELFLAG_TAKEFOCUS) && Desc().focusable) {
      if (!IsWindowEnabled(window_) || !IsWindowVisible(window_)) return E_FAIL;
      SetFocus(window_);
      return S_OK;
    }
    return standard_ ? standard_->accSelect(flags, child) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (const int item = ItemId(child); item > 0) {
      // Row rectangles are kept in screen coordinates, as accLocation reports them; width and
      // height come from the corners.
      const RECT r = Desc().item(item).screen;
      *left = r.left, *top = r.top, *width = r.right - r.left, *height = r.bottom - r.top;
      return S_OK;
    }
    return standard_ ? standard_->accLocation(left, top, width, height, child) : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (Desc().itemCount) {
      const int count = Desc().itemCount();
      const int from = ItemId(start);
      int to = 0;
      // Navigation uses 1-based row ids: the first child is 1 when there are rows, and the last is
      // count. For example, with 3 rows, next from 2 gives 3, next from 3 gives 0 and previous
      // from 1 gives 0.
      if (IsSelf(start) && direction == NAVDIR_FIRSTCHILD) to = count > 0 ? 1 : 0;
      if (IsSelf(start) && direction == NAVDIR_LASTCHILD) to = count;
      if (from > 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) to = from < count ? from + 1 : 0;
      if (from > 0 && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) to = from - 1;
      if (to > 0) {
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
      }
      // Running off either end of the rows answers S_FALSE without asking the standard object.
      // Moves that start from the window itself and find no row fall through to it.
      if (from > 0) return S_FALSE;
    }
    return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override {
    if (!at) return E_POINTER;
    VariantInit(at);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (Desc().itemCount) {
      const POINT point{x, y};
      // Rows are tested in order and the first that contains the point wins. A point on no row
      // goes to the standard object.
      for (int k = 1; k <= Desc().itemCount(); ++k) {
        const RECT r = Desc().item(k).screen;
        if (PtInRect(&r, point)) {
          at->vt = VT_I4;
          at->lVal = k;
          return S_OK;
        }
      }
    }
    return standard_ ? standard_->accHitTest(x, y, at) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (const int item = ItemId(child); item > 0) {
      // A row with no doItemDefault callback has no action to perform.
      if (!Desc().doItemDefault) return DISP_E_MEMBERNOTFOUND;
      Desc().doItemDefault(item);
      return S_OK;
    }
    if (IsSelf(child) && Desc().doDefault) {
      // An unavailable control does nothing on a click either.
      if (!IsWindowEnabled(window_)) return E_FAIL;
      Desc().doDefault();
      return S_OK;
    }
    // Without standardState, a window whose description has no doDefault has no action, and the
    // standard object's action isn't run either.
    if (IsSelf(child) && !Desc().standardState) return DISP_E_MEMBERNOTFOUND;
    return standard_ ? standard_->accDoDefaultAction(child) : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  const AccessibleDescription& Desc() const { return shared_->description; }
  // A window counts as gone either when its subclass saw WM_NCDESTROY or when the handle no longer
  // names a window. The second test covers objects whose Shared no subclass clears.
  bool Alive() const { return shared_->alive && IsWindow(window_); }
  static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  // The row a child id names, or 0 when it names none of the described rows.
  int ItemId(const VARIANT& child) const {
    // Ids are 1-based row numbers, and both the itemCount and item callbacks must be set. Ids
    // beyond the current count give 0, so a row removed after a reader fetched it is no longer
    // answered from the description.
    if (child.vt != VT_I4 || child.lVal <= 0 || !Desc().itemCount || !Desc().item) return 0;
    return child.lVal <= Desc().itemCount() ? int(child.lVal) : 0;
  }
  long SelfState() const {
    long state = 0;
    // With standardState, the standard object's state is the base; otherwise the base is built
    // from visibility, enablement, focusability and focus. Either way the description's state
    // callback can only add bits on top.
    if (Desc().standardState && standard_) {
      VARIANT self{};
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      VARIANT standard{};
      if (SUCCEEDED(standard_->get_accState(self, &standard)) && standard.vt == VT_I4) state = standard.lVal;
    } else {
      if (!IsWindowVisible(window_) || Desc().hidden) state |= STATE_SYSTEM_INVISIBLE;
      const bool enabled = IsWindowEnabled(window_) != FALSE;
      if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
      if (Desc().focusable && enabled && !Desc().hidden) state |= STATE_SYSTEM_FOCUSABLE;
      if (GetFocus() == window_) state |= STATE_SYSTEM_FOCUSED;
    }
    if (Desc().state) state |= Desc().state();
    return state;
  }

  HWND window_;
  std::shared_ptr<Shared> shared_;
  IAccessible* standard_;
  // Starts at one, for the reference the creator holds.
  ULONG references_ = 1;
};

// Windows' own object of the whole window with the described name: everything else is passed on.
class NamedWindowObject final : public IAccessible {
 public:
  NamedWindowObject(HWND window, std::shared_ptr<Shared> shared, IAccessible* standard)
      : window_(window), shared_(std::move(shared)), standard_(standard) {}
  // This object is made only around a standard object that was created, so standard_ is never null
  // and is released unconditionally.
  ~NamedWindowObject() { standard_->Release(); }
  NamedWindowObject(const NamedWindowObject&) = delete;
  NamedWindowObject& operator=(const NamedWindowObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // Its children are enumerated, and its window found, by the standard object.
    return standard_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argument) override {
    return standard_->Invoke(id, iid, locale, flags, params, result, exception, argument);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // The name is replaced only for the window itself and only when the description has a name
    // callback. Liveness is checked only on this path; every other call relies on the standard
    // object.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF && shared_->description.name) {
      if (!shared_->alive || !IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
      return Text(shared_->description.name(), name);
    }
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override { return standard_->accHitTest(x, y, at); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  HWND window_;
  std::shared_ptr<Shared> shared_;
  IAccessible* standard_;
  ULONG references_ = 1;
};

// The standard client object is optional: if it can't be made, the AccessibleObject answers from
// its description alone.
IAccessible* NewObject(HWND window, std::shared_ptr<Shared> shared) {
  IAccessible* standard = nullptr;
  if (FAILED(StandardObject(window, OBJID_CLIENT, &standard))) standard = nullptr;
  return new AccessibleObject(window, std::move(shared), standard);
}

// Kept apart from Shared so that MakeAccessible can swap in a new Shared without changing the
// subclass's data pointer.
struct Holder {
  std::shared_ptr<Shared> shared;
};

LRESULT CALLBACK AccessibleSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
  auto* holder = reinterpret_cast<Holder*>(data);
  switch (message) {
    case WM_GETOBJECT: {
      // Object ids sit in the low 32 bits of lParam, and the standard ones are negative, so the
      // value is narrowed to DWORD before it becomes a signed LONG.
      const LONG id = static_cast<LONG>(static_cast<DWORD>(lParam));
      IAccessible* object = nullptr;
      if (id == OBJID_CLIENT) {
        object = NewObject(window, holder->shared);
      } else if (id == OBJID_WINDOW && holder->shared->description.namesWindow) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(StandardObject(window, OBJID_WINDOW, &standard)))
          object = new NamedWindowObject(window, holder->shared, standard);
      }
      if (!object) break;
      const auto answer = ReaderLibrary().Function<decltype(LresultFromObject)>("LresultFromObject");
      // LresultFromObject keeps its own reference, so the creation reference is released either
      // way. Without the function the result is 0, which offers no object.
      const LRESULT result = answer ? answer(__uuidof(IAccessible), wParam, object) : 0;
      object->Release();
      return result;
    }
    case WM_UPDATEUISTATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The focus ring comes and goes with the focus and with the keyboard cues.
      const LRESULT result = NextSubclass(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_NCDESTROY: {
      // Objects still held by readers share this block, so clearing alive makes them fail from now
      // on. The holder itself can be deleted, and the message still reaches the rest of the chain.
      holder->shared->alive = false;
      RemoveSubclass(window, &AccessibleSubclass, kAccessibleSubclassId);
      delete holder;
      return NextSubclass(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return NextSubclass(window, message, wParam, lParam);
}

}  // namespace

bool MakeAccessible(HWND window, AccessibleDescription description) {
  if (!window) return false;
  DWORD_PTR existing = 0;
  // A second call on the same window finds the existing subclass and only replaces its
  // description.
  if (FindSubclass(window, &AccessibleSubclass, kAccessibleSubclassId, &existing)) {
    // Objects handed out before keep the old description; new ones get this.
    reinterpret_cast<Holder*>(existing)->shared = std::make_shared<Shared>(Shared{std::move(description), true});
    return true;
  }
  auto* holder = new Holder{std::make_shared<Shared>(Shared{std::move(description), true})};
  // If the subclass can't be installed, the holder is freed here, because no WM_NCDESTROY will
  // free it.
  if (!AddSubclass(window, &AccessibleSubclass, kAccessibleSubclassId, reinterpret_cast<DWORD_PTR>(holder))) {
    delete holder;
    return false;
  }
  return true;
}

IAccessible* NewAccessibleObject(HWND window, const AccessibleDescription& description) {
  // The description is copied into a Shared that no subclass knows about, so alive stays true and
  // the object's liveness rests on IsWindow alone.
  return NewObject(window, std::make_shared<Shared>(Shared{description, true}));
}

void NotifyAccessible(HWND window, DWORD event, LONG child) {
  // The event names the client object; the child argument picks a row or the window itself.
  if (window) NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

void PostButtonClick(HWND button) {
  if (HWND parent = GetParent(button)) {
    // The message is posted, so the parent handles it later, when ClickedByKeyboard is already
    // false.
    PostMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
}

namespace {
// True only while SendButtonClick's WM_COMMAND is being handled.
bool keyboardClick = false;
}  // namespace

UINT KeyboardClickMessage() {
  // The function-local static registers the message once per process, and every window sees the
  // same id.
  static const UINT message = RegisterWindowMessageW(L"TarnKeyboardClick");
  return message;
}

void SendButtonClick(HWND button) {
  if (HWND parent = GetParent(button)) {
    // The button hears of the click first, then the parent gets a synchronous BN_CLICKED with the
    // flag set. Saving and restoring the old value keeps a nested click from clearing an outer
    // one.
    SendMessageW(button, KeyboardClickMessage(), 0, 0);
    const bool outer = std::exchange(keyboardClick, true);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    keyboardClick = outer;
  }
}

bool ClickedByKeyboard() { return keyboardClick; }

bool FocusCuesShown(HWND window) {
  // A clear UISF_HIDEFOCUS bit means focus rectangles are to be shown.
  return window && (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

void InitKeyboardCues(HWND topWindow) {
  BOOL always = FALSE;
  if (!SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0)) always = FALSE;
  // When the system always shows cues, both hide flags are cleared; otherwise both are set, hiding
  // focus rings and access-key underlines.
  SendMessageW(topWindow, WM_CHANGEUISTATE, MAKEWPARAM(always ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

void ShowKeyboardCues(HWND window) {
  if (!window || FocusCuesShown(window)) return;
  HWND top = GetAncestor(window, GA_ROOT);
  // The change is sent to the top-level window so that it spreads to every child. Only the focus
  // flag is cleared; underlines stay as they were.
  SendMessageW(top ? top : window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void DrawFocusRing(HDC dc, const RECT& rect, HRGN shape) {
  constexpr auto accent = layout::palette::kAccent;
  constexpr auto lit = layout::palette::kLit;
  const Brush outer(CreateSolidBrush(RGB(accent.r, accent.g, accent.b)));
  const Brush inner(CreateSolidBrush(RGB(lit.r, lit.g, lit.b)));
  if (!outer || !inner) return;
  if (shape) {
    FrameRgn(dc, shape, outer.Get(), 2, 2);
    // The shape worn down by two pixels on every side carries the light line.
    Region worn(CreateRectRgn(0, 0, 0, 0));
    Region moved(CreateRectRgn(0, 0, 0, 0));
    if (!worn || !moved || CombineRgn(worn.Get(), shape, nullptr, RGN_COPY) == ERROR) return;
    const POINT steps[4] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    // Intersecting the shape with copies shifted two pixels left, right, up and down keeps only
    // pixels at least two pixels from the edge in those directions. The one-pixel light frame then
    // sits just inside the accent.
    for (const POINT& step : steps) {
      CombineRgn(moved.Get(), shape, nullptr, RGN_COPY);
      OffsetRgn(moved.Get(), step.x, step.y);
      CombineRgn(worn.Get(), worn.Get(), moved.Get(), RGN_AND);
    }
    FrameRgn(dc, worn.Get(), inner.Get(), 1, 1);
    return;
  }
  RECT r = rect;
  FrameRect(dc, &r, outer.Get());
  InflateRect(&r, -1, -1);
  FrameRect(dc, &r, outer.Get());
  InflateRect(&r, -1, -1);
  // Each FrameRect draws one pixel, with a one-pixel inset after each. A rect from (0,0) to
  // (10,10) gets the accent on its outer two pixels and the light line on (2,2)-(8,8). A rect too
  // small for the inner ring gets only the accent.
  if (r.right > r.left && r.bottom > r.top) FrameRect(dc, &r, inner.Get());
}

}  // namespace tarn::win
