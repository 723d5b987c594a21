#pragma once
// The menu itself: its items, its open levels (the top menu and the chain of open sub-menus) and the
// windows that show them.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/flyout/flyout_skin.h"

namespace flyout {

struct Item {
  std::uint32_t id = 0;
  int parent = -1;           // index of the parent item, -1 at the top
  std::uint32_t topId = 0;   // id of the top-level ancestor (its own id at the top)
  std::wstring text;
  std::vector<int> children;
};

// Decodes `count` records of the item array; nothing when the array breaks a rule (count 1 to 200,
// every parent a top-level mark or an earlier item).
std::optional<std::vector<Item>> DecodeItems(const void* array, int count);

struct Settings {
  HWND owner = nullptr;
  int itemHeight = 26;
  int minimumWidth = 0;
};

class Menu {
 public:
  Menu(const Settings& settings, std::vector<Item> items, std::unique_ptr<Skin> skin);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Shows the top level at the mouse pointer and starts following the mouse and keyboard.
  bool Open();
  // Destroys every window of the menu; safe to call more than once and from inside its own handlers.
  void Close();
  bool open() const { return !levels_.empty(); }
  // Lets go of the windows after one of them was destroyed from outside.
  void Abandon();
  // The menu font, or the system's GUI font when it could not be made.
  HGDIOBJ MenuFont() const;

 private:
  struct Level {
    Menu* menu = nullptr;
    std::size_t index = 0;  // position in the chain, 0 for the top level
    HWND window = nullptr;
    int parentItem = -1;  // the item whose sub-menu this is; -1 for the top level
    std::vector<int> items;
    RECT bounds{};  // screen coordinates
    int hot = -1;   // row under the pointer or the keyboard, -1 for none
    mutable int announced = -1;  // the row readers were last told has the focus
  };
  struct Hit {
    std::size_t level;
    int row;
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
  LRESULT RootProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  bool OpenLevel(int parentItem, const RECT& anchor);
  // What screen readers hear of a level: a menu of its rows.
  void Describe(Level& level);
  void CloseLevelsAfter(std::size_t level);
  void Paint(const Level& level, HDC dc) const;
  void Repaint(std::size_t level) const;

  std::optional<Hit> HitTest(POINT screenPoint) const;
  void Hover(const Hit& hit);
  void Activate(const Hit& hit, bool fromKeyboard);
  void Pick(int item);
  bool OnKey(WPARAM key);
  POINT ScreenPoint(LPARAM lParam) const;
  int LevelWidth(const std::vector<int>& items) const;
  Settings settings_;
  std::vector<Item> items_;
  std::unique_ptr<Skin> skin_;
  tarn::win::Font font_;
  std::vector<std::unique_ptr<Level>> levels_;
  std::optional<Hit> pressed_;
  POINT lastPointer_{};  // moves that do not move (a window appearing under the pointer) are ignored
  HHOOK keyboardHook_ = nullptr;
  bool closing_ = false;
};

// The one menu of the process: ShowMenu closes the one before; CloseMenu is harmless without one.
bool ShowMenu(const Settings& settings, std::vector<Item> items, std::unique_ptr<Skin> skin);
void CloseMenu();
// Before the library is unloaded: no window may be left with a procedure in it.
void ReleaseAtUnload();
// At process exit: leave everything to the system.
void AbandonAtExit();

}  // namespace flyout
