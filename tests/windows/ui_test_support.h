#pragma once
// Helpers for the window tests: pumping messages until something happened, and counting handles.

#include <windows.h>

#include <functional>

#include "win/framework/wnd.h"

namespace tarn::win {

// Runs the message loop (with the filter chain) until done() or the time limit; true when done() held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 3000) {
  DWORD start = GetTickCount();
  MSG message;
  while (!done()) {
    if (GetTickCount() - start > limitMs) return false;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      PumpMessage(&message);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  return true;
}

// Handles what is queued now, without waiting.
inline void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) PumpMessage(&message);
}

}  // namespace tarn::win

#include <string>
#include <vector>

#include "win/framework/gdi.h"

namespace tarn::win {

// A Wine path to the staged program folder, with a trailing backslash.
inline std::wstring StageFolder() {
  std::string unix = TARN_STAGE_DIR;
  std::wstring path = L"Z:";
  for (char c : unix) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path + L"\\";
}

// One visible, active top-level window for the whole run: without a window manager Wine takes seconds to
// take a shown top-level window down, so tests build their windows inside this one.
inline HWND TestStage() {
  static HWND stage = [] {
    RegisterWindowClass();
    HWND window = CreateWindowExW(0, kWindowClass, L"stage", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    return window;
  }();
  return stage;
}

// A visible child of the stage at its top-left corner that records what its children send it.
class HostWindow : public CWnd {
 public:
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Received> received;

  bool Open(int width = 822, int height = 544) {
    HWND stage = TestStage();
    if (!CreateEx(0, kWindowClass, L"host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, width, height},
                  stage, 0)) {
      return false;
    }
    SetActiveWindow(stage);
    PumpPending();
    return true;
  }
  std::vector<Received> Of(UINT message) const {
    std::vector<Received> found;
    for (const auto& r : received)
      if (r.message == message) found.push_back(r);
    return found;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == WM_MOUSEMOVE || message >= WM_USER) {
      received.push_back({message, wParam, lParam});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A width x height picture and a DC to draw into it.
class Canvas {
 public:
  Canvas(int width, int height) : screen_(nullptr), dc_(screen_.Get()) {
    bitmap_.Reset(CreateCompatibleBitmap(screen_.Get(), width, height));
    old_ = SelectObject(dc_.Get(), bitmap_.Get());
    RECT all{0, 0, width, height};
    FillRect(dc_.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ~Canvas() { SelectObject(dc_.Get(), old_); }
  HDC Dc() const { return dc_.Get(); }
  COLORREF Pixel(int x, int y) const { return GetPixel(dc_.Get(), x, y); }
  // Leftmost column in the area holding a pixel near colour, or -1.
  int LeftmostNear(COLORREF colour, const RECT& area, int tolerance = 60) const {
    for (int x = area.left; x < area.right; ++x)
      for (int y = area.top; y < area.bottom; ++y)
        if (Near(Pixel(x, y), colour, tolerance)) return x;
    return -1;
  }
  static bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b)) <=
           tolerance;
  }

 private:
  ClientDc screen_;
  MemoryDc dc_;
  Bitmap bitmap_;
  HGDIOBJ old_;
};

// Draws an owner-drawn child the way its parent would be asked to, into canvas.
inline void RenderItem(HWND parent, HWND item, UINT state, Canvas& canvas, UINT type = ODT_BUTTON) {
  DRAWITEMSTRUCT draw{};
  draw.CtlType = type;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  draw.hwndItem = item;
  draw.hDC = canvas.Dc();
  GetClientRect(item, &draw.rcItem);
  SendMessageW(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
}

// A solid bitmap of the screen's format.
inline Bitmap SolidBitmap(int width, int height, COLORREF colour) {
  ClientDc screen(nullptr);
  Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  MemoryDc dc(screen.Get());
  SelectScope select(dc.Get(), bitmap.Get());
  Brush brush(CreateSolidBrush(colour));
  RECT all{0, 0, width, height};
  FillRect(dc.Get(), &all, brush.Get());
  return bitmap;
}

inline LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// Live GDI objects of this process. Wine answers GetGuiResources with 0, but its handle table accepts a bare
// index, so there every index is asked for its object type.
inline int GdiObjectCount() {
  if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(count);
  int count = 0;
  for (ULONG_PTR index = 1; index < 0x10000; ++index) count += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
  return count;
}

// Windows of this thread, children included.
inline int WindowCount() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM counter) -> BOOL {
        ++*reinterpret_cast<int*>(counter);
        EnumChildWindows(
            window, [](HWND, LPARAM inner) -> BOOL { return ++*reinterpret_cast<int*>(inner), TRUE; }, counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace tarn::win
