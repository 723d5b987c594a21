// ScreenGrab.exe: the command lines it accepts, and each way it takes a picture, started from the stage
// folder.

#include <gtest/gtest.h>
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/screengrab/options.h"
#include "components/screengrab/region_picker.h"
#include "windows/components_stage.h"

namespace {

using screengrab::ParseArguments;
using screengrab::Target;

TEST(ScreenGrabArguments, AcceptsTheCommandLinesOfTheProgram) {
  struct Case {
    std::vector<std::wstring> arguments;
    Target target;
    bool save;
  };
  const Case cases[] = {
      {{L"-t", L"desktop", L"-p"}, Target::Desktop, true},
      {{L"-t", L"window", L"-p"}, Target::Window, true},
      {{L"-t", L"region", L"-p"}, Target::Region, true},
      {{L"-p", L"-t", L"region"}, Target::Region, true},
      {{L"-t", L"window"}, Target::Window, false},
  };
  for (const auto& c : cases) {
    const auto options = ParseArguments(c.arguments);
    ASSERT_TRUE(options.has_value()) << c.arguments.size();
    EXPECT_EQ(options->target, c.target);
    EXPECT_EQ(options->savePicture, c.save);
  }
}

TEST(ScreenGrabArguments, RefusesEverythingElse) {
  const std::vector<std::vector<std::wstring>> cases = {
      {},
      {L"-p"},
      {L"-t"},
      {L"-t", L"screen", L"-p"},
      {L"-t", L"Desktop"},
      {L"-t", L"desktop", L"-t", L"window"},
      {L"-t", L"desktop", L"-p", L"-p"},
      {L"-t", L"desktop", L"extra"},
      {L"/t", L"desktop"},
  };
  for (const auto& arguments : cases) {
    std::wstring line;
    for (const auto& a : arguments) line += a + L" ";
    EXPECT_FALSE(ParseArguments(arguments).has_value()) << std::string(line.begin(), line.end());
  }
}

TEST(ScreenGrabArguments, NamesPicturesByTheirTime) {
  const screengrab::Timestamp time{2026, 3, 7, 9, 5, 1};
  EXPECT_EQ(screengrab::PictureFileName(time), L"Screenshot 2026-03-07 09.05.01.png");
  EXPECT_EQ(screengrab::PictureFileName(time, 2), L"Screenshot 2026-03-07 09.05.01 (2).png");
}

// ---- the program itself, started as the configurator starts it ----

std::wstring PicturesFolder() {
  wchar_t* path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder + L"\\";
}

std::set<std::wstring> SavedPictures() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((PicturesFolder() + L"Screenshot *.png").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

struct Dib {
  int width = 0;
  int height = 0;
  int bits = 0;
  std::vector<std::uint8_t> pixels;  // bottom-up rows, 24 bits
  COLORREF At(int x, int y) const {
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    const std::uint8_t* p = pixels.data() + std::size_t(height - 1 - y) * stride + 3 * std::size_t(x);
    return RGB(p[2], p[1], p[0]);
  }
};

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

std::optional<Dib> ClipboardDib() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<Dib> dib;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    const SIZE_T size = GlobalSize(data);
    if (const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(data))) {
      if (size >= sizeof(BITMAPINFOHEADER)) {
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
        dib = Dib{int(header->biWidth), int(header->biHeight), header->biBitCount,
                  std::vector<std::uint8_t>(bytes + header->biSize, bytes + size)};
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return dib;
}

bool IsPng(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::uint8_t head[8] = {};
  DWORD read = 0;
  ReadFile(file, head, sizeof(head), &read, nullptr);
  CloseHandle(file);
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return read == 8 && std::equal(head, head + 8, kSignature);
}

// Runs ScreenGrab with `arguments`, calling `whileRunning` with its process id until it ends; its exit code.
DWORD RunScreenGrab(const std::wstring& arguments, const std::function<void(DWORD)>& whileRunning = {}) {
  std::wstring line = L"\"" + StagedFile(L"ScreenGrab.exe") + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start ScreenGrab.exe";
    return DWORD(-1);
  }
  const ULONGLONG end = GetTickCount64() + 30000;
  while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    if (GetTickCount64() > end) {
      TerminateProcess(process.hProcess, 99);
      ADD_FAILURE() << "ScreenGrab.exe did not end";
      break;
    }
    if (whileRunning) whileRunning(process.dwProcessId);
    PumpUntil([] { return false; }, 50);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The visible top-level window of `processId` with class `className`.
HWND WindowOf(DWORD processId, const wchar_t* className) {
  struct Search {
    DWORD processId;
    const wchar_t* className;
    HWND found;
  } search{processId, className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner == s->processId && IsWindowVisible(window) && std::wstring(name) == s->className) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A plain window of one colour, so that a picture of it can be checked pixel by pixel.
class ColouredWindow {
 public:
  static constexpr COLORREF kColour = RGB(200, 30, 40);
  // Only a window brought to the front is slow to close under Wine without a window manager.
  ColouredWindow(int x, int y, int width, int height, bool toFront = false) {
    brush_ = CreateSolidBrush(kColour);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = brush_;
    wc.lpszClassName = L"ScreenGrabTestWindow";
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    RegisterClassW(&wc);
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"target", WS_POPUP | WS_VISIBLE, x, y, width,
                              height, nullptr, nullptr, wc.hInstance, nullptr);
    if (toFront) SetForegroundWindow(window_);
    UpdateWindow(window_);
    PumpUntil([] { return false; }, 300);
  }
  ~ColouredWindow() {
    DestroyWindow(window_);
    DeleteObject(brush_);
  }
  HWND window() const { return window_; }

 private:
  HBRUSH brush_;
  HWND window_;
};

class ScreenGrabProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyTheClipboard();
    before_ = SavedPictures();
  }
  void TearDown() override {
    for (const auto& name : NewPictures()) DeleteFileW((PicturesFolder() + name).c_str());
  }
  std::vector<std::wstring> NewPictures() const {
    std::vector<std::wstring> added;
    for (const auto& name : SavedPictures())
      if (!before_.count(name)) added.push_back(name);
    return added;
  }

 private:
  std::set<std::wstring> before_;
};

TEST_F(ScreenGrabProgram, DesktopGoesToTheClipboardAndThePicturesFolder) {
  ASSERT_EQ(RunScreenGrab(L"-t desktop -p"), 0u);
  const auto dib = ClipboardDib();
  ASSERT_TRUE(dib.has_value());
  EXPECT_EQ(dib->width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(dib->height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_EQ(dib->bits, 24);
  const auto added = NewPictures();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(IsPng(PicturesFolder() + added[0]));
}

TEST_F(ScreenGrabProgram, WindowTakesTheForegroundWindowOnly) {
  ColouredWindow target(50, 60, 200, 120, true);
  if (GetForegroundWindow() != target.window()) GTEST_SKIP() << "the window did not come to the front";
  ASSERT_EQ(RunScreenGrab(L"-t window"), 0u);
  const auto dib = ClipboardDib();
  ASSERT_TRUE(dib.has_value());
  EXPECT_EQ(dib->width, 200);
  EXPECT_EQ(dib->height, 120);
  EXPECT_EQ(dib->At(0, 0), ColouredWindow::kColour);
  EXPECT_EQ(dib->At(199, 119), ColouredWindow::kColour);
  EXPECT_TRUE(NewPictures().empty()) << "without -p nothing is saved";
}

TEST_F(ScreenGrabProgram, RegionTakesTheDraggedRectangle) {
  ColouredWindow target(100, 100, 300, 200);
  const DWORD code = RunScreenGrab(L"-t region -p", [](DWORD processId) {
    HWND picker = WindowOf(processId, L"ScreenGrabRegionPicker");
    if (picker == nullptr) return;
    POINT origin{0, 0};
    ScreenToClient(picker, &origin);
    auto at = [&](int x, int y) { return MAKELPARAM(x + origin.x, y + origin.y); };
    // Dragged from the bottom right to the top left: the rectangle is the same.
    PostMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, at(250, 220));
    PostMessageW(picker, WM_MOUSEMOVE, MK_LBUTTON, at(200, 180));
    PostMessageW(picker, WM_LBUTTONUP, 0, at(150, 150));
    Sleep(200);
  });
  ASSERT_EQ(code, 0u);
  const auto dib = ClipboardDib();
  ASSERT_TRUE(dib.has_value());
  EXPECT_EQ(dib->width, 100);
  EXPECT_EQ(dib->height, 70);
  EXPECT_EQ(dib->At(0, 0), ColouredWindow::kColour) << "the frozen picture, not the dimmed one";
  EXPECT_EQ(dib->At(99, 69), ColouredWindow::kColour);
  EXPECT_EQ(NewPictures().size(), 1u);
}

// Whether Escape is free to be taken as a hot key (by this process, which gives it back at once).
bool EscapeFree() {
  constexpr int kProbe = 0x7F00;
  if (!RegisterHotKey(nullptr, kProbe, MOD_NOREPEAT, VK_ESCAPE)) return false;
  return UnregisterHotKey(nullptr, kProbe) != FALSE;
}

// The picker holds Escape as a hot key while it is open, because it may not have the keyboard: the hot key
// cancels as the key does, and Escape is free again once the picker is gone.
TEST_F(ScreenGrabProgram, EscapeCancelsTheRegion) {
  struct Case {
    const char* escape;
    // Gives the open picker its Escape; false when it cannot yet.
    bool (*press)(HWND picker, HWND elsewhere);
  };
  const Case cases[] = {
      {"the key, with the keyboard",
       [](HWND picker, HWND) { return PostMessageW(picker, WM_KEYDOWN, VK_ESCAPE, 0) != FALSE; }},
      {"the hot key",
       [](HWND picker, HWND) {
         return PostMessageW(picker, WM_HOTKEY, screengrab::kEscapeHotKey, MAKELPARAM(0, VK_ESCAPE)) != FALSE;
       }},
      {"pressed while another window has the keyboard",
       [](HWND picker, HWND elsewhere) {
         // Only once the picker has taken the front, or it would take it back.
         if (GetForegroundWindow() != picker || !SetForegroundWindow(elsewhere)) return false;
         if (GetForegroundWindow() != elsewhere) return false;
         INPUT keys[2] = {};
         keys[0].type = keys[1].type = INPUT_KEYBOARD;
         keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
         keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
         return SendInput(2, keys, sizeof(INPUT)) == 2;
       }},
  };
  ColouredWindow elsewhere(300, 300, 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escape);
    ASSERT_TRUE(EscapeFree()) << "another program holds Escape";
    bool pressed = false;
    std::optional<bool> heldWhileOpen;
    const DWORD code = RunScreenGrab(L"-t region -p", [&](DWORD processId) {
      HWND picker = WindowOf(processId, screengrab::kRegionPickerClass);
      if (picker == nullptr || pressed) return;
      if (!heldWhileOpen) heldWhileOpen = !EscapeFree();
      pressed = c.press(picker, elsewhere.window());
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(heldWhileOpen, true);
    EXPECT_TRUE(EscapeFree());
    EXPECT_FALSE(ClipboardDib().has_value());
    EXPECT_TRUE(NewPictures().empty());
  }
}

TEST_F(ScreenGrabProgram, WrongCommandLineShowsTheUsageAndEndsWithTwo) {
  bool shown = false;
  const DWORD code = RunScreenGrab(L"-t screen", [&](DWORD processId) {
    if (HWND box = WindowOf(processId, L"#32770")) {
      shown = true;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(code, 2u);
  EXPECT_FALSE(ClipboardDib().has_value());
}

}  // namespace
