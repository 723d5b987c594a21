// The program's windows as a screen reader and the keyboard meet them: every control reached through
// WM_GETOBJECT (AccessibleObjectFromWindow), on every page of the main window and in every popup; names in
// the language's texts, roles, states, default actions that do what a click does, and Tab, the arrows,
// Space and Enter moving and clicking as the user sees the window.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/layout/pages.h"
#include "core/macros/macro_store.h"
#include "shared/recording_debug_output.h"
#include "win/app/main_window.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/buttons/combination_dialog.h"
#include "win/macros/macro_picker.h"
#include "win/shell/message_box.h"
#include "win/shell/progress_dialog.h"
#include "win/framework/accessible.h"
#include "win/framework/gdiplus_util.h"
#include "win/pages/lighting_page.h"
#include "win/platform/win_text.h"
#include "win/shell/hook_library.h"
#include "windows/buttons_test_support.h"
#include "windows/program_world.h"
#include "windows/ui_test_support.h"

namespace tarn::win {
namespace {

// A reader's view of one window's object.
struct Seen {
  std::wstring name, value, defaultAction;
  long role = 0, state = 0;
  bool ok = false;
};

std::wstring Take(BSTR text) {
  std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// Holds the window's object as a reader does.
class Reader {
 public:
  explicit Reader(HWND window, LONG object = OBJID_CLIENT) {
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(object), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object_))))
      object_ = nullptr;
  }
  // Windows' own object of the window, whatever the window answers itself.
  static Reader Standard(HWND window, LONG object) {
    Reader reader;
    if (FAILED(CreateStdAccessibleObject(window, object, __uuidof(IAccessible), reinterpret_cast<void**>(&reader.object_))))
      reader.object_ = nullptr;
    return reader;
  }
  Reader(Reader&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~Reader() {
    if (object_) object_->Release();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  IAccessible* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  Seen Look(long child = CHILDID_SELF) const {
    Seen seen;
    if (!object_) return seen;
    VARIANT id = Self();
    id.lVal = child;
    BSTR text = nullptr;
    object_->get_accName(id, &text);
    seen.name = Take(text);
    text = nullptr;
    object_->get_accValue(id, &text);
    seen.value = Take(text);
    text = nullptr;
    object_->get_accDefaultAction(id, &text);
    seen.defaultAction = Take(text);
    VARIANT role{}, state{};
    if (SUCCEEDED(object_->get_accRole(id, &role)) && role.vt == VT_I4) seen.role = role.lVal;
    if (SUCCEEDED(object_->get_accState(id, &state)) && state.vt == VT_I4) seen.state = state.lVal;
    seen.ok = true;
    return seen;
  }

 private:
  Reader() = default;
  IAccessible* object_ = nullptr;
};

// The commands a window's owner hears from one control, kept from the owner while the test listens (or,
// `passOn`, counted and handed on).
class CommandTap {
 public:
  CommandTap(HWND owner, HWND control, bool passOn = false) : owner_(owner), control_(control), passOn_(passOn) {
    SetWindowSubclass(owner_, &Proc, kId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~CommandTap() { RemoveWindowSubclass(owner_, &Proc, kId); }
  CommandTap(const CommandTap&) = delete;
  CommandTap& operator=(const CommandTap&) = delete;
  std::vector<WPARAM> Take() { return std::exchange(heard_, {}); }

 private:
  static constexpr UINT_PTR kId = 0x5EE;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* tap = reinterpret_cast<CommandTap*>(self);
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == tap->control_) {
      tap->heard_.push_back(wParam);
      if (!tap->passOn_) return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }
  HWND owner_, control_;
  bool passOn_;
  std::vector<WPARAM> heard_;
};

std::string Narrow(const std::wstring& text) {
  std::string result;
  for (wchar_t c : text) result += c < 128 ? char(c) : '?';
  return result;
}

bool IsButton(HWND window) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  return _wcsicmp(name, L"Button") == 0;
}

// Every program text the windows use, so an empty name means a control without one.
LanguageTable AllTexts() {
  std::map<std::string, std::u16string> texts;
  for (std::string_view key : kLanguageKeys) texts[std::string(key)] = u"<" + std::u16string(key.begin(), key.end()) + u">";
  texts["str_mouse_page"] = u"Buttons";
  texts["str_apply"] = u"Apply";
  texts["str_profile2"] = u"Profile 2";
  texts["str_control_wheel"] = u"Wheel button";
  return LanguageTable::FromMap(texts);
}

class AccessibleMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureGdiplus());
    ASSERT_TRUE(window.Create());
    window.ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow(window);
    PumpPending();
  }
  void TearDown() override {
    window.DestroyWindow();
    PumpPending();
  }
  FocusStops Stops() {
    FocusStops stops;
    window.AppendFocusStops(stops);
    return stops;
  }
  void Key(UINT key, bool shift = false) {
    // The keys as the loop gets them, with Shift's state as GetKeyState reads it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_KEYUP)}) {
      MSG msg{GetFocus() ? GetFocus() : HWND(window), message, key, 0, GetTickCount(), {}};
      PumpMessage(&msg);
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    PumpPending();
  }

  // The main window over the virtual mouse and in-memory ports, as the program builds it.
  ProgramWorld<> world{AllTexts()};
  CHalmMouseDlg window{world.context};
};

constexpr PageId kPages[] = {PageId::Buttons, PageId::Performance, PageId::Lighting, PageId::Macros};

TEST_F(AccessibleMainWindow, EveryControlOnEveryPageHasANameARoleAndAClickAsItsDefaultAction) {
  const std::set<long> controlRoles = {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON,
                                       ROLE_SYSTEM_PAGETAB,    ROLE_SYSTEM_SLIDER,      ROLE_SYSTEM_LIST,
                                       ROLE_SYSTEM_TEXT};
  for (PageId page : kPages) {
    window.ShowPage(page);
    PumpPending();
    const FocusStops stops = Stops();
    ASSERT_GT(stops.size(), 15u) << int(page);
    std::set<HWND> stopWindows;
    for (const FocusStop& stop : stops) {
      stopWindows.insert(stop.window);
      const Reader reader(stop.window);
      ASSERT_TRUE(reader) << int(page);
      const Seen seen = reader.Look();
      const std::string where = "page " + std::to_string(int(page)) + ", " + Narrow(seen.name);
      if (!IsWindowVisible(stop.window)) {
        EXPECT_TRUE(seen.state & STATE_SYSTEM_INVISIBLE) << where;
        continue;
      }
      EXPECT_FALSE(seen.name.empty()) << "a stop without a name on page " << int(page);
      EXPECT_TRUE(controlRoles.count(seen.role)) << where << " role " << seen.role;
      // An unavailable control (the profile bar while the macro page shows) takes no focus.
      EXPECT_EQ((seen.state & STATE_SYSTEM_FOCUSABLE) != 0, IsWindowEnabled(stop.window) != FALSE) << where;
      EXPECT_EQ((seen.state & STATE_SYSTEM_UNAVAILABLE) != 0, !IsWindowEnabled(stop.window)) << where;
      if (!IsButton(stop.window)) continue;
      // The default action is what a click does: the owner hears the same command.
      EXPECT_FALSE(seen.defaultAction.empty()) << where;
      if (!IsWindowEnabled(stop.window)) continue;
      CommandTap tap(GetParent(stop.window), stop.window);
      RECT client{};
      GetClientRect(stop.window, &client);
      const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
      SendMessageW(stop.window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
      SendMessageW(stop.window, WM_LBUTTONUP, 0, centre);
      ReleaseCapture();
      PumpPending();
      const std::vector<WPARAM> clicked = tap.Take();
      EXPECT_EQ(reader->accDoDefaultAction(Self()), S_OK) << where;
      PumpPending();
      const std::vector<WPARAM> acted = tap.Take();
      EXPECT_EQ(clicked.size(), 1u) << where;
      EXPECT_EQ(acted, clicked) << where;
    }
    // Nothing that can be clicked is left out: every other button the page shows is a hidden picture.
    std::vector<HWND> children;
    EnumChildWindows(window, [](HWND child, LPARAM list) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
      if (!IsWindowVisible(child) || !IsButton(child) || stopWindows.count(child)) continue;
      const Seen seen = Reader(child).Look();
      EXPECT_TRUE(seen.state & STATE_SYSTEM_INVISIBLE) << "page " << int(page) << ": a visible button outside the stops";
      EXPECT_FALSE(seen.state & STATE_SYSTEM_FOCUSABLE);
    }
  }
}

TEST_F(AccessibleMainWindow, RolesAndStatesSayWhatTheControlsShow) {
  // Names as the language table gives them (the test's table marks each text with its key).
  struct Case {
    PageId page;
    std::wstring name;
    long role;
    long stateSet, stateClear;
  };
  const Case cases[] = {
      {PageId::Buttons, L"Buttons", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTED | STATE_SYSTEM_SELECTABLE, 0},
      {PageId::Buttons, L"<str_performance_page>", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTABLE, STATE_SYSTEM_SELECTED},
      {PageId::Buttons, L"Profile 2", ROLE_SYSTEM_PAGETAB, 0, STATE_SYSTEM_SELECTED},
      {PageId::Buttons, L"<str_profile1>", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTED, 0},
      {PageId::Buttons, L"Apply", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_CHECKED},
      {PageId::Buttons, L"<str_autopath>", ROLE_SYSTEM_CHECKBUTTON, 0, STATE_SYSTEM_CHECKED},
      {PageId::Buttons, L"<str_proname>", ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE, 0},
      {PageId::Buttons, L"<str_minimise>", ROLE_SYSTEM_PUSHBUTTON, 0, 0},
      // The factory levels and rate.
      {PageId::Performance, L"1000Hz", ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED, 0},
      {PageId::Performance, L"125Hz", ROLE_SYSTEM_RADIOBUTTON, 0, STATE_SYSTEM_CHECKED},
      {PageId::Performance, L"<str_pointer_speed_title>", ROLE_SYSTEM_SLIDER, 0, 0},
      {PageId::Performance, L"<str_pointer_improve>", ROLE_SYSTEM_CHECKBUTTON, 0, 0},
      {PageId::Lighting, L"<str_led_preSet> 1", ROLE_SYSTEM_RADIOBUTTON, 0, 0},
      {PageId::Lighting, L"<str_red>", ROLE_SYSTEM_SLIDER, 0, 0},
      {PageId::Lighting, L"<str_led_brightness_adjustment> +", ROLE_SYSTEM_PUSHBUTTON, 0, 0},
      {PageId::Macros, L"<str_macro_list>", ROLE_SYSTEM_LIST, STATE_SYSTEM_FOCUSABLE, 0},
      {PageId::Macros, L"<str_macro_start>", ROLE_SYSTEM_PUSHBUTTON, 0, 0},
      {PageId::Macros, L"<str_macro_delay>", ROLE_SYSTEM_CHECKBUTTON, 0, 0},
      // The profile bar rests while the macro page shows.
      {PageId::Macros, L"Apply", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_FOCUSABLE},
  };
  for (const Case& c : cases) {
    window.ShowPage(c.page);
    PumpPending();
    bool found = false;
    for (const FocusStop& stop : Stops()) {
      const Seen seen = Reader(stop.window).Look();
      // A channel's slider and number box share its name.
      if (seen.name != c.name || seen.role != c.role) continue;
      found = true;
      EXPECT_EQ(seen.role, c.role) << Narrow(c.name);
      EXPECT_EQ(seen.state & c.stateSet, c.stateSet) << Narrow(c.name);
      EXPECT_EQ(seen.state & c.stateClear, 0) << Narrow(c.name);
    }
    EXPECT_TRUE(found) << Narrow(c.name);
  }
  // A label names its control, then the function it has now.
  window.ShowPage(PageId::Buttons);
  auto* buttons = dynamic_cast<CButtonDlg*>(window.Page(PageId::Buttons));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(Reader(buttons->Label(2)).Look().name, L"Wheel button: " + buttons->LabelCaption(2));
  EXPECT_TRUE(Reader(buttons->HotSpot(2)).Look().state & STATE_SYSTEM_INVISIBLE);
  // A slider's value is the number it stands at.
  auto* performance = dynamic_cast<CADVDlg*>(window.Page(PageId::Performance));
  ASSERT_NE(performance, nullptr);
  EXPECT_EQ(Reader(performance->SpeedSlider()).Look().value,
            std::to_wstring(performance->SpeedSlider().thumb.GetPos()));
}

TEST_F(AccessibleMainWindow, KeysMoveThroughThePageInTheOrderItShowsAndClick) {
  // The window opens with the focus on the tab of the page it shows; its ring shows from the start only
  // where Windows' setting asks for it (Wine's default), else once keys move the focus.
  const FocusStops stops = Stops();
  ASSERT_EQ(GetFocus(), stops[0].window);
  BOOL cuesAlways = FALSE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cuesAlways, 0);
  EXPECT_EQ(FocusCuesShown(window), cuesAlways != FALSE);
  Key(VK_TAB);
  EXPECT_TRUE(FocusCuesShown(window));
  auto* buttons = dynamic_cast<CButtonDlg*>(window.Page(PageId::Buttons));
  EXPECT_EQ(GetFocus(), buttons->Label(0)) << "then the page's first control";
  // Its tip shows for the keyboard's focus, and goes with it.
  const HWND tip = dynamic_cast<CSkinButton*>(CWnd::FromHandle(buttons->Label(0)))->TooltipHandle();
  EXPECT_TRUE(IsWindowVisible(tip));
  Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), stops[0].window);
  EXPECT_FALSE(IsWindowVisible(tip));
  // An arrow moves along the tabs and switches, as Windows' tabs do.
  Key(VK_RIGHT);
  EXPECT_EQ(GetFocus(), stops[1].window);
  EXPECT_EQ(window.CurrentPage(), PageId::Performance);
  // A page is made when first shown.
  auto* performance = dynamic_cast<CADVDlg*>(window.Page(PageId::Performance));
  ASSERT_NE(performance, nullptr);
  // Into the page: the sensitivity levels are one stop; Enter turns the focused one on or off.
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), performance->SensitivityBox(0).GetSafeHwnd());
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  ASSERT_EQ(GetFocus(), performance->SensitivityBox(2).GetSafeHwnd());
  const bool wasChecked = performance->SensitivityBox(2).IsChecked();
  Key(VK_RETURN);
  EXPECT_NE(performance->SensitivityBox(2).IsChecked(), wasChecked);
  // The next Tab leaves the group for the pointer speed, which moves with its own keys.
  Key(VK_TAB);
  CPngHSliderBar& slider = performance->SpeedSlider();
  ASSERT_EQ(GetFocus(), slider.GetSafeHwnd());
  struct Step {
    UINT key;
    int value;
  };
  const Step steps[] = {{VK_HOME, layout::performance_page::kSpeedMinimum}, {VK_RIGHT, 2}, {VK_UP, 3},
                        {VK_LEFT, 2},   {VK_PRIOR, 3},  {VK_NEXT, 2}, {VK_END, layout::performance_page::kSpeedMaximum},
                        {VK_RIGHT, layout::performance_page::kSpeedMaximum}};
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(slider.thumb.GetPos(), step.value) << step.key;
    EXPECT_EQ(int(world.settings.model.pointerSpeed), step.value) << step.key;
  }
  // Tab from the last stop comes round to the first: the tab of the page shown.
  const FocusStops now = Stops();
  SetFocus(now.back().window);
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), now[1].window);
}

bool Chosen(HWND button) { return Reader(button).Look().state & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED); }

// In a group of one-of-many (tabs, radio buttons, swatches) an arrow moves the focus and clicks where it
// lands, once, and the chosen one follows the focus, even where the click makes a page or loads a Profile;
// among check boxes it only moves. Every group of every page, both ways, each from where Tab enters it.
TEST_F(AccessibleMainWindow, ArrowsChooseInAOneChoiceGroupAndOnlyMoveAmongCheckBoxes) {
  struct Case {
    PageId page;
    int choiceGroups, checkBoxGroups;  // with two members or more that take the focus
  };
  // The Buttons page first: its tabs' arrows make the Performance and Macro pages for the first time.
  const Case cases[] = {{PageId::Buttons, 2, 0}, {PageId::Performance, 3, 1}, {PageId::Lighting, 4, 0},
                        // The profile bar rests while the macro page shows, and the key or delay choice
                        // shows only while an event is edited.
                        {PageId::Macros, 1, 0}};
  // A Profile tab loads its Profile from its file: the folder is there, as the installer leaves it.
  for (const ProfileEntry& entry : world.settings.profiles.entries) {
    ASSERT_FALSE(entry.filePath.empty());
    std::filesystem::create_directories(world.files.HostPath(entry.filePath).parent_path());
  }
  const auto usable = [](const FocusStop& stop) { return IsWindowVisible(stop.window) && IsWindowEnabled(stop.window); };
  for (const Case& c : cases) {
    int choiceGroups = 0, checkBoxGroups = 0;
    for (std::size_t group = 0;; ++group) {
      bool more = false;
      for (const UINT key : {UINT(VK_RIGHT), UINT(VK_LEFT)}) {
        window.ShowPage(c.page);
        PumpPending();
        // The group's members, among the page's stops as they are now.
        const FocusStops all = Stops();
        FocusStops members;
        for (std::size_t k = 0, seen = 0; k < all.size(); ++k) {
          if (all[k].group == 0 || (k > 0 && all[k - 1].group == all[k].group)) continue;
          if (seen++ != group) continue;
          for (std::size_t m = k; m < all.size() && all[m].group == all[k].group; ++m)
            if (usable(all[m])) members.push_back(all[m]);
          more = true;
        }
        if (!more) break;
        if (members.size() < 2) continue;
        const long role = Reader(members[0].window).Look().role;
        const bool oneChoice = role == ROLE_SYSTEM_RADIOBUTTON || role == ROLE_SYSTEM_PAGETAB;
        ASSERT_TRUE(oneChoice || role == ROLE_SYSTEM_CHECKBUTTON) << int(c.page) << " role " << role;
        if (key == VK_RIGHT) ++(oneChoice ? choiceGroups : checkBoxGroups);
        const HWND start = FirstStop(members);
        ASSERT_NE(start, nullptr);
        std::size_t at = 0;
        while (members[at].window != start) ++at;
        const std::size_t to = key == VK_RIGHT ? (at + 1) % members.size() : (at + members.size() - 1) % members.size();
        SetFocus(start);
        std::vector<bool> before;
        for (const FocusStop& m : members) before.push_back(Chosen(m.window));
        const std::string where = "page " + std::to_string(int(c.page)) + ", " + Narrow(Reader(start).Look().name) +
                                  (key == VK_RIGHT ? ", Right" : ", Left");
        CommandTap tap(GetParent(members[to].window), members[to].window, true);
        Key(key);
        EXPECT_EQ(GetFocus(), members[to].window) << where;
        EXPECT_EQ(tap.Take().size(), oneChoice ? 1u : 0u) << where;
        for (std::size_t m = 0; m < members.size(); ++m) {
          EXPECT_EQ(Chosen(members[m].window), oneChoice ? m == to : bool(before[m])) << where << ", member " << m;
        }
      }
      if (!more) break;
    }
    EXPECT_EQ(choiceGroups, c.choiceGroups) << int(c.page);
    EXPECT_EQ(checkBoxGroups, c.checkBoxGroups) << int(c.page);
  }
}

// The swatches are rows of kSwatchColumns: Up and Down move a row in the same column and stop at the top
// and bottom rows (and where the short last row has no swatch below), choosing as the other arrows do;
// Left and Right go one swatch in reading order, round from the last to the first.
TEST_F(AccessibleMainWindow, SwatchesMoveByRowsUpAndDown) {
  static_assert(layout::lighting_page::kSwatchColumns == 8 && layout::lighting_page::kSwatchCount == 26,
                "the table counts in rows of 8, the last of 2");
  window.ShowPage(PageId::Lighting);
  PumpPending();
  auto* lighting = dynamic_cast<CLedSetDlg*>(window.Page(PageId::Lighting));
  ASSERT_NE(lighting, nullptr);
  struct Case {
    std::size_t from;
    UINT key;
    std::size_t to;
  };
  const Case cases[] = {{0, VK_DOWN, 8},   {9, VK_DOWN, 17},  {17, VK_DOWN, 25}, {25, VK_DOWN, 25},
                        {20, VK_DOWN, 20}, {8, VK_UP, 0},     {25, VK_UP, 17},   {3, VK_UP, 3},
                        {7, VK_RIGHT, 8},  {25, VK_RIGHT, 0}, {0, VK_LEFT, 25},  {16, VK_LEFT, 15}};
  for (const Case& c : cases) {
    SetFocus(lighting->Swatch(c.from));
    CommandTap tap(*lighting, lighting->Swatch(c.to), true);
    Key(c.key);
    const std::string where = std::to_string(c.from) + " key " + std::to_string(c.key);
    EXPECT_EQ(GetFocus(), lighting->Swatch(c.to).GetSafeHwnd()) << where;
    // Staying put clicks nothing.
    EXPECT_EQ(tap.Take().size(), c.from == c.to ? 0u : 1u) << where;
    if (c.from != c.to) {
      EXPECT_TRUE(lighting->Swatch(c.to).IsChecked()) << where;
    }
  }
}

LRESULT CALLBACK AnswerUiState(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR state) {
  if (message == WM_QUERYUISTATE) return LRESULT(state);
  return DefSubclassProc(window, message, wParam, lParam);
}

// The ring in the skin's own style around the focused button, square or shaped, only while the window
// shows keyboard cues: Windows' setting, or once a key moved the focus.
TEST(FocusRing, DrawnForTheFocusWhileCuesShow) {
  ASSERT_TRUE(EnsureGdiplus());
  HostWindow host;
  ASSERT_TRUE(host.Open(200, 100));
  CGDIBitmapBtn square;
  ASSERT_TRUE(square.Create(RECT{10, 10, 70, 40}, host));
  const layout::Point corners[4] = {{100, 10}, {160, 10}, {150, 40}, {90, 40}};
  Region outline = PolygonRegion(corners, 4);
  CIrrButton shaped;
  ASSERT_TRUE(shaped.Create(L"Tab", outline.Get(), host));
  const COLORREF accent = RGB(21, 140, 185);
  struct Case {
    const char* what;
    HWND button;
    POINT edge;  // a point of the ring
  };
  for (const Case& c : {Case{"square", square, {0, 15}}, Case{"shaped", shaped, {30, 0}}}) {
    RECT client{};
    GetClientRect(c.button, &client);
    for (const bool cues : {true, false}) {
      // The window's UI state as Windows keeps it (Wine keeps the cues shown whatever it is told).
      SetWindowSubclass(c.button, &AnswerUiState, 0x5E1, cues ? 0 : UISF_HIDEFOCUS);
      ASSERT_EQ(FocusCuesShown(c.button), cues) << c.what;
      Canvas plain(client.right, client.bottom), focused(client.right, client.bottom);
      RenderItem(host, c.button, 0, plain);
      RenderItem(host, c.button, ODS_FOCUS, focused);
      EXPECT_EQ(Canvas::Near(focused.Pixel(c.edge.x, c.edge.y), accent, 30), cues) << c.what << " cues " << cues;
      EXPECT_FALSE(Canvas::Near(plain.Pixel(c.edge.x, c.edge.y), accent, 30)) << c.what;
      RemoveWindowSubclass(c.button, &AnswerUiState, 0x5E1);
    }
  }
  host.DestroyWindow();
}

// The popups, each in its own modal loop: every control a reader can reach has a name and a role, the
// focus starts on the first stop, and keys walk, choose and close as the pointer would.
TEST(AccessiblePopups, ReadAndWorkedByKeysAlone) {
  TestStage();
  const LanguageTable language = AllTexts();
  FontSet fonts;
  MemoryRegistry registry;
  RecordingDebugOutput debug;
  MacroStore macros{registry, debug};
  for (std::uint32_t id : {0x101u, 0x102u, 0x103u})
    ASSERT_TRUE(macros.WriteMacro(Record(id, u"Macro " + FromWide(std::to_wstring(id - 0x100)))));
  HookLibrary noHooks;  // without the library the combination dialog's keys move and click
  UsKeyboardLayout layout;

  struct Case {
    const char* what;
    const wchar_t* title;
    std::function<INT_PTR(CDialog*& shown)> run;  // runs the popup modally; its result
    std::vector<UINT> keys;                        // pressed once the popup shows
    INT_PTR result;
    std::function<void()> check = {};
    // After the keys: what ends a popup the keys do not end.
    std::function<void(HWND popup)> finish = {};
  };
  std::optional<MacroPick> picked;
  std::optional<ComboKeyData> combo;
  const auto box = [&](InfoBoxMode mode) {
    return [&, mode](CDialog*& shown) {
      CInfoDlg dialog(TestStage(), language, fonts, u"Restore?", mode);
      shown = &dialog;
      return dialog.DoModal();
    };
  };
  const auto picker = [&](CDialog*& shown) {
    CDlgMacro dialog(TestStage(), language, fonts, macros);
    dialog.preselect = 1;
    shown = &dialog;
    const INT_PTR result = dialog.DoModal();
    picked = dialog.Chosen();
    return result;
  };
  const std::vector<Case> cases = {
      {"message box: Tab moves to Cancel, Enter still answers OK", kInfoDlgTitle, box(InfoBoxMode::OkCancel),
       {VK_TAB, VK_RETURN}, IDOK},
      {"message box: Escape answers Cancel, Space nothing", kInfoDlgTitle, box(InfoBoxMode::OkCancel),
       {VK_SPACE, VK_ESCAPE}, IDCANCEL},
      {"message box: Enter on the first stop is OK", kInfoDlgTitle, box(InfoBoxMode::OkOnly), {VK_RETURN}, IDOK},
      {"macro picker: arrows choose a row, Enter takes it", kMacroPickerTitle, picker, {VK_DOWN, VK_DOWN, VK_RETURN},
       IDOK,
       [&] {
         ASSERT_TRUE(picked.has_value());
         EXPECT_EQ(picked->row, 2);
       }},
      {"macro picker: Escape closes without a choice", kMacroPickerTitle, picker, {VK_DOWN, VK_ESCAPE}, IDCANCEL,
       [&] { EXPECT_FALSE(picked.has_value()); }},
      // Every key is the combination's: none moves, clicks or closes; a reader ends it without a key.
      {"combination dialog: keys are its input, a reader's default action closes it", kComboDlgTitle,
       [&](CDialog*& shown) {
         CComboDlg dialog(TestStage(), language, fonts, noHooks, layout);
         shown = &dialog;
         const INT_PTR result = dialog.DoModal();
         combo = dialog.Result();
         return result;
       },
       {VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE}, IDCANCEL, [&] { EXPECT_FALSE(combo.has_value()); },
       [](HWND popup) {
         EXPECT_TRUE(IsWindowVisible(popup)) << "a key ended the combination dialog";
         std::vector<HWND> children;
         EnumChildWindows(popup, [](HWND child, LPARAM list) {
           reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
           return TRUE;
         }, reinterpret_cast<LPARAM>(&children));
         for (HWND child : children) {
           const Reader reader(child);
           if (reader.Look().name == L"<str_close>") {
             EXPECT_EQ(reader->accDoDefaultAction(Self()), S_OK);
           }
         }
       }},
  };
  const std::set<long> controlRoles = {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_LIST};
  for (const Case& c : cases) {
    CDialog* shown = nullptr;
    std::size_t next = 0;
    Script script({
        [&] { return VisiblePopup(c.title) != nullptr; },
        [&] {
          FocusStops stops;
          shown->AppendFocusStops(stops);
          if (!stops.empty()) {
            EXPECT_EQ(GetFocus(), stops[0].window) << c.what;
          }
          const Seen dialog = Reader(*shown).Look();
          EXPECT_FALSE(dialog.name.empty()) << c.what;
          EXPECT_EQ(dialog.role, ROLE_SYSTEM_DIALOG) << c.what;
          // Readers announce a popup by its window object: it says the same, not the title it is found by;
          // the rest is Windows' own.
          const Seen frame = Reader(*shown, OBJID_WINDOW).Look();
          const Seen standard = Reader::Standard(*shown, OBJID_WINDOW).Look();
          EXPECT_TRUE(frame.ok && standard.ok) << c.what;
          EXPECT_EQ(frame.name, dialog.name) << c.what;
          EXPECT_EQ(frame.role, standard.role) << c.what;
          EXPECT_EQ(frame.state, standard.state) << c.what;
          EXPECT_EQ(FindWindowW(nullptr, c.title), HWND(*shown)) << c.what;
          std::vector<HWND> children;
          EnumChildWindows(*shown, [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
          }, reinterpret_cast<LPARAM>(&children));
          for (HWND child : children) {
            if (!IsWindowVisible(child)) continue;
            const Seen seen = Reader(child).Look();
            EXPECT_TRUE(seen.state & STATE_SYSTEM_FOCUSABLE) << c.what;
            EXPECT_FALSE(seen.name.empty()) << c.what;
            EXPECT_TRUE(controlRoles.count(seen.role)) << c.what << " role " << seen.role;
          }
          return true;
        },
        [&] {
          // One key per tick, posted to the focus as the keyboard would send it.
          if (next == c.keys.size()) return true;
          const UINT key = c.keys[next++];
          PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
          PostMessageW(GetFocus(), WM_KEYUP, key, LPARAM(0xC0000000));
          return next == c.keys.size();
        },
        [&] {
          if (c.finish) c.finish(*shown);
          return true;
        },
    });
    EXPECT_EQ(c.run(shown), c.result) << c.what;
    EXPECT_EQ(next, c.keys.size()) << c.what << ": closed before all its keys";
    if (c.check) c.check();
  }
}

// The progress window has no key to press and no control to read: a reader hears it by its window object,
// named with its text.
TEST(AccessiblePopups, ProgressWindowIsHeardByItsText) {
  const LanguageTable language = AllTexts();
  FontSet fonts;
  CProgressDlg dialog(nullptr, language, fonts, StageFolder());
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(Reader(dialog).Look().name, L"<str_probar_msg1>");
  EXPECT_EQ(Reader(dialog, OBJID_WINDOW).Look().name, L"<str_probar_msg1>");
  EXPECT_EQ(FindWindowW(nullptr, kProgressDlgTitle), HWND(dialog));
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace tarn::win
