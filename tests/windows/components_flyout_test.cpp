// Flyout.dll, the skinned popup menu, loaded from the stage folder: showing, picking, closing, the
// keyboard, screen edges, broken arrays and drawing.

#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/flyout/flyout_api.h"
#include "core/buttons/function_menu.h"
#include "windows/components_stage.h"

namespace {

constexpr int kItemHeight = 26;
constexpr COLORREF kText = 0x676153;
constexpr COLORREF kHighlightText = 0xFFFFFF;
constexpr COLORREF kAccent = 0xB98C15;

// Three levels deep, so that the top-level ancestor is more than one step away.
const std::vector<tarn::MenuItem> kItems = {
    {tarn::kMenuTopLevel, 5, u"Combination key"},  // 0
    {tarn::kMenuTopLevel, 19, u"Software"},        // 1
    {tarn::kMenuTopLevel, 18, u"Mouse"},           // 2
    {1, 128, u"Play a sound"},                     // 3
    {2, 1, u"Left click"},                         // 4
    {2, 4, u"Middle click"},                       // 5
    {1, 129, u"More"},                             // 6
    {6, 200, u"Deep"},                             // 7
};

using Chosen = RecordingWindow::Message;

// The owner: a plain window that records what the menu reports.
class Owner : public RecordingWindow {
 public:
  static constexpr RECT kArea{0, 0, 640, 480};
  Owner() : RecordingWindow(kFlyoutChosenMessage, &kArea) {
    SetForegroundWindow(window());
    PumpUntil([] { return false; }, 100);
  }
};

// The visible menu windows of this thread, from left to right: with room on the right, the top level and then
// each open sub-menu.
std::vector<RECT> MenuLevels() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM parameter) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (IsWindowVisible(window) && std::wstring(name) == L"TarnFlyoutMenu")
          reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  std::vector<RECT> levels;
  for (HWND window : windows) {
    RECT rect;
    GetWindowRect(window, &rect);
    levels.push_back(rect);
  }
  std::sort(levels.begin(), levels.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
  return levels;
}

POINT RowCentre(const RECT& level, int row) { return {level.left + 30, level.top + row * kItemHeight + kItemHeight / 2}; }

void SendMouse(POINT at, DWORD buttons) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = LONG(at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  input.mi.dy = LONG(at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
  SendInput(1, &input, sizeof(input));
  PumpUntil([] { return false; }, 60);
}

void MoveTo(POINT at) { SendMouse(at, 0); }
void ClickAt(POINT at) {
  MoveTo(at);
  SendMouse(at, MOUSEEVENTF_LEFTDOWN);
  SendMouse(at, MOUSEEVENTF_LEFTUP);
}

void PressKey(WORD key) {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
  PumpUntil([] { return false; }, 60);
}

class FlyoutTest : public ::testing::Test {
 protected:
  // One owner for all: closing a foreground window costs Wine seconds without a window manager.
  static void SetUpTestSuite() { owner_ = new Owner; }
  static void TearDownTestSuite() {
    delete owner_;
    owner_ = nullptr;
  }

  void SetUp() override {
    owner.received.clear();
    SetForegroundWindow(owner.window());
    ASSERT_NE(library.get(), nullptr);
    create = library.Get<FlyoutCreate>("CreateFlyout");
    destroy = library.Get<FlyoutDestroy>("DestroyFlyout");
    ASSERT_TRUE(create && destroy);
    pictures.fill(std::wstring(L"C:\\nowhere\\skins\\Menu\\missing.BMP"));
  }
  void TearDown() override {
    if (destroy) destroy();
    PumpUntil([] { return false; }, 30);
  }

  int Show(const std::vector<tarn::MenuItem>& items, POINT at = {200, 150}) {
    return ShowArray(tarn::EncodeMenuItems(items).data(), int(items.size()), at);
  }
  int ShowArray(const void* items, int count, POINT at = {200, 150}, HWND to = nullptr) {
    SetCursorPos(at.x, at.y);
    std::array<FlyoutString, 8> p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i].text = pictures[i].c_str();
    const int result = create(to != nullptr ? to : owner.window(), kItemHeight, 0, kText, kHighlightText, kAccent,
                              p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], items, count);
    PumpUntil([] { return false; }, 100);
    return result;
  }

  StagedLibrary library{L"Flyout.dll"};
  FlyoutCreate create = nullptr;
  FlyoutDestroy destroy = nullptr;
  std::array<std::wstring, 8> pictures;
  static inline Owner* owner_ = nullptr;
  Owner& owner = *owner_;
};

TEST_F(FlyoutTest, ShowsTheTopLevelAtThePointerUntilDestroyed) {
  ASSERT_EQ(Show(kItems, {200, 150}), 1);
  const auto levels = MenuLevels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].left, 200);
  EXPECT_EQ(levels[0].top, 150);
  EXPECT_EQ(levels[0].bottom - levels[0].top, 3 * kItemHeight) << "three top-level items";
  destroy();
  EXPECT_TRUE(MenuLevels().empty());
  destroy();  // harmless without a menu
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(FlyoutTest, PickingALeafReportsItAndItsTopLevelItem) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // the row to point at in each level; the last one is clicked
    Chosen expected;
  };
  const Case cases[] = {
      {"a top-level leaf", {0}, {5, 5}},
      {"a leaf one level down", {2, 1}, {4, 18}},
      {"a leaf two levels down", {1, 1, 0}, {200, 19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    owner.received.clear();
    ASSERT_EQ(Show(kItems), 1);
    for (std::size_t level = 0; level + 1 < c.rows.size(); ++level) {
      const auto levels = MenuLevels();
      ASSERT_GT(levels.size(), level);
      MoveTo(RowCentre(levels[level], c.rows[level]));
      ASSERT_TRUE(PumpUntil([&] { return MenuLevels().size() == level + 2; })) << "sub-menu opens on hover";
    }
    const auto levels = MenuLevels();
    ClickAt(RowCentre(levels[c.rows.size() - 1], c.rows.back()));
    ASSERT_TRUE(PumpUntil([&] { return !owner.received.empty(); }));
    EXPECT_EQ(owner.received, std::vector<Chosen>{c.expected});
    EXPECT_TRUE(MenuLevels().empty()) << "a pick closes the menu";
  }
}

TEST_F(FlyoutTest, ClickingAParentOpensItsSubMenuWithoutAPick) {
  ASSERT_EQ(Show(kItems), 1);
  ClickAt(RowCentre(MenuLevels()[0], 2));
  PumpUntil([] { return false; }, 100);
  const auto levels = MenuLevels();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].bottom - levels[1].top, 2 * kItemHeight);
  EXPECT_EQ(levels[1].left, levels[0].right) << "opens beside its parent";
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(FlyoutTest, ClosesWithoutAPickOnEscapeAndOnAClickOutside) {
  ASSERT_EQ(Show(kItems), 1);
  MoveTo(RowCentre(MenuLevels()[0], 1));
  ASSERT_EQ(MenuLevels().size(), 2u);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([] { return MenuLevels().empty(); }));

  ASSERT_EQ(Show(kItems), 1);
  ClickAt({600, 450});  // on the owner, away from the menu
  EXPECT_TRUE(PumpUntil([] { return MenuLevels().empty(); }));
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(FlyoutTest, LetsGoWhenItsOwnerIsDestroyed) {
  HWND page = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"page", WS_POPUP | WS_VISIBLE, 700, 500, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  const tarn::Bytes array = tarn::EncodeMenuItems(kItems);
  ASSERT_EQ(ShowArray(array.data(), int(kItems.size()), {720, 520}, page), 1);
  MoveTo(RowCentre(MenuLevels()[0], 2));
  ASSERT_EQ(MenuLevels().size(), 2u);
  DestroyWindow(page);
  EXPECT_TRUE(PumpUntil([] { return MenuLevels().empty(); }));
  destroy();  // nothing left to close

  // The next menu works as usual: its keys are not eaten by a hook left behind.
  ASSERT_EQ(Show(kItems), 1);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([] { return MenuLevels().empty(); }));
}

TEST_F(FlyoutTest, KeyboardWalksIntoASubMenuAndPicks) {
  ASSERT_EQ(Show(kItems), 1);
  for (WORD key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}) PressKey(key);
  ASSERT_TRUE(PumpUntil([&] { return !owner.received.empty(); }));
  EXPECT_EQ(owner.received, (std::vector<Chosen>{{128, 19}}));
}

TEST_F(FlyoutTest, StaysOnScreenNearItsEdges) {
  const int right = GetSystemMetrics(SM_CXSCREEN);
  const int bottom = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(Show(kItems, {right - 2, bottom - 2}), 1);
  MoveTo(RowCentre(MenuLevels()[0], 1));
  const auto levels = MenuLevels();
  ASSERT_EQ(levels.size(), 2u);
  for (const RECT& level : levels) {
    EXPECT_GE(level.left, 0);
    EXPECT_GE(level.top, 0);
    EXPECT_LE(level.right, right);
    EXPECT_LE(level.bottom, bottom);
  }
  // No room on the right: the sub-menu (now the leftmost) opens on the left of the top level.
  EXPECT_EQ(levels[0].right, levels[1].left);
}

TEST_F(FlyoutTest, RefusesBrokenArraysWithoutShowingAnything) {
  auto withParent = [](std::uint32_t index, std::uint32_t parent) {
    auto items = kItems;
    items[index].parent = parent;
    return tarn::EncodeMenuItems(items);
  };
  const std::vector<tarn::MenuItem> many(201, tarn::MenuItem{tarn::kMenuTopLevel, 1, u"x"});
  struct Case {
    const char* what;
    tarn::Bytes array;
    int count;
  };
  const Case cases[] = {
      {"no items", tarn::EncodeMenuItems(kItems), 0},
      {"a negative count", tarn::EncodeMenuItems(kItems), -1},
      {"more than 200 items", tarn::EncodeMenuItems(many), 201},
      {"a parent past the end", withParent(4, 8), 8},
      {"a parent far out of range", withParent(4, 0xFE), 8},
      {"an item that is its own parent", withParent(3, 3), 8},
      {"a parent after its child", withParent(3, 5), 8},
      {"no array", {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShowArray(c.array.empty() ? nullptr : c.array.data(), c.count), 0);
    EXPECT_TRUE(MenuLevels().empty());
  }
  // An id the message cannot carry.
  tarn::Bytes wide = tarn::EncodeMenuItems(kItems);
  tarn::WriteU32(wide, 4, 0x10000);
  EXPECT_EQ(ShowArray(wide.data(), int(kItems.size())), 0);
  // No owner to report to.
  const tarn::Bytes good = tarn::EncodeMenuItems(kItems);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(ShowArray(good.data(), int(kItems.size()), {200, 150}, gone), 0);
  EXPECT_TRUE(MenuLevels().empty());
}

TEST_F(FlyoutTest, AcceptsTheLargestArray) {
  std::vector<tarn::MenuItem> items(1, tarn::MenuItem{tarn::kMenuTopLevel, 7, u"group"});
  while (items.size() < 200) items.push_back({0, std::uint32_t(items.size() % 256), u"a child"});
  EXPECT_EQ(Show(items), 1);
  EXPECT_EQ(MenuLevels().size(), 1u);
}

// A 24-bit picture of one colour, as the skin generator writes them.
void WriteSolidBmp(const std::wstring& path, int width, int height, COLORREF colour) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> file(54 + std::size_t(stride) * height, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { tarn::WriteU32(file, at, v); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, std::uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, std::uint32_t(width));
  put32(22, std::uint32_t(height));
  tarn::WriteU16(file, 26, 1);
  tarn::WriteU16(file, 28, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = file.data() + 54 + std::size_t(y) * stride + 3 * std::size_t(x);
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, file.data(), DWORD(file.size()), &written, nullptr);
  CloseHandle(out);
}

COLORREF ScreenPixel(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

TEST_F(FlyoutTest, DrawsItemsFromThePicturesOrInPlainColours) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = temp;
  const COLORREF normal = RGB(10, 20, 120);
  const COLORREF hover = RGB(10, 200, 60);
  const COLORREF normalSub = RGB(120, 20, 10);
  WriteSolidBmp(folder + L"flyout_nor.bmp", 60, kItemHeight, normal);
  WriteSolidBmp(folder + L"flyout_over.bmp", 60, kItemHeight, hover);
  WriteSolidBmp(folder + L"flyout_norsub.bmp", 60, kItemHeight, normalSub);
  pictures[kFlyoutNormal] = folder + L"flyout_nor.bmp";
  pictures[kFlyoutHover] = folder + L"flyout_over.bmp";
  pictures[kFlyoutNormalSub] = folder + L"flyout_norsub.bmp";
  // The hover picture with a sub-menu arrow is missing: that item falls back to the plain accent colour.

  ASSERT_EQ(Show(kItems), 1);
  RECT top = MenuLevels()[0];
  auto edgeOfRow = [&](int row) { return POINT{top.left + 3, top.top + row * kItemHeight + kItemHeight / 2}; };
  EXPECT_EQ(ScreenPixel(edgeOfRow(0)), normal);
  EXPECT_EQ(ScreenPixel(edgeOfRow(1)), normalSub);

  MoveTo(RowCentre(top, 0));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(ScreenPixel(edgeOfRow(0)), hover);

  MoveTo(RowCentre(top, 2));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(ScreenPixel(edgeOfRow(2)), kAccent);
  EXPECT_EQ(ScreenPixel(edgeOfRow(0)), normal);

  for (const wchar_t* name : {L"flyout_nor.bmp", L"flyout_over.bmp", L"flyout_norsub.bmp"})
    DeleteFileW((folder + name).c_str());
}

}  // namespace

// What a screen reader and the keyboard meet: the menu opened from a control by a key sits below that
// control with its first row lit, and answers as a menu of named rows whose default action picks.
TEST_F(FlyoutTest, OpenedByKeyAtItsControlAndReadAsAMenu) {
  RECT control{};
  GetWindowRect(owner.window(), &control);
  ASSERT_TRUE(SetPropW(owner.window(), kFlyoutKeyboardAnchor, owner.window()));
  const int shown = Show(kItems, {600, 400});
  RemovePropW(owner.window(), kFlyoutKeyboardAnchor);
  ASSERT_EQ(shown, 1);
  const std::vector<RECT> levels = MenuLevels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].left, control.left);
  EXPECT_EQ(levels[0].top, control.bottom);

  HWND top = WindowFromPoint(RowCentre(levels[0], 0));
  IAccessible* menu = nullptr;
  ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(top, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&menu))));
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = CHILDID_SELF;
  VARIANT role{}, state{};
  menu->get_accRole(child, &role);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUPOPUP);
  long count = 0;
  menu->get_accChildCount(&count);
  EXPECT_EQ(count, 3);
  struct Row {
    long id;
    const wchar_t* name;
    long state;
  };
  for (const Row& row : {Row{1, L"Combination key", STATE_SYSTEM_FOCUSED}, Row{2, L"Software", STATE_SYSTEM_HASPOPUP},
                         Row{3, L"Mouse", STATE_SYSTEM_HASPOPUP}}) {
    child.lVal = row.id;
    BSTR name = nullptr;
    menu->get_accName(child, &name);
    EXPECT_EQ(std::wstring(name ? name : L""), row.name);
    SysFreeString(name);
    menu->get_accRole(child, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUITEM) << row.id;
    menu->get_accState(child, &state);
    EXPECT_EQ(state.lVal & row.state, row.state) << row.id;
  }
  // The default action of a row is its pick.
  child.lVal = 1;
  EXPECT_EQ(menu->accDoDefaultAction(child), S_OK);
  menu->Release();
  ASSERT_TRUE(PumpUntil([&] { return !owner.received.empty(); }));
  EXPECT_EQ(owner.received, (std::vector<Chosen>{{5, 5}}));
  EXPECT_TRUE(MenuLevels().empty());
}
