// The yardsticks of the desktop benchmark: the least an 822 x 544 popup window costs under the same system,
// laid out at the display's scale as the program's windows are (per-monitor aware). Bare, it starts GDI+ as
// the program does, paints one flat colour into its client area and waits for messages. With /skinned (the
// skinned floor) it also decodes the main window's picture made for its scale from its own PNG resources,
// with the program's decoder, and measures a line of text in the program's label font before it shows, then
// paints the picture. It ends on WM_CLOSE.

#include <windows.h>

#include <cwchar>

#include "core/layout/main_window.h"
#include "core/layout/scale.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/gdiplus_util.h"
#include "win/res/resource.h"

namespace {

namespace L = tarn::layout;
namespace W = tarn::win;

W::Bitmap gPicture;  // the skinned floor's picture; empty when bare

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (gPicture) {
        W::DrawBitmap(dc, gPicture.Get(), 0, 0);
      } else {
        HBRUSH brush = CreateSolidBrush(RGB(24, 28, 30));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  // The program is per-monitor aware through its manifest; a call does the same here, and at 96 DPI nothing.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const int dpi = static_cast<int>(GetDpiForSystem());
  const L::Scale scale = L::ScaleForDpi(dpi);
  const L::Size size = scale(L::main_window::kSize);
  if (!W::EnsureGdiplus()) return 1;
  if (std::wcsstr(commandLine, L"/skinned")) {
    gPicture = W::LoadResourceBitmap(IDB_MAIN_NORMAL, instance, scale.percent);
    if (!gPicture) return 1;
    W::FontSet fonts;
    W::ClientDc screen(nullptr);
    W::SelectScope font(screen.Get(), fonts.Get(W::TextKind::Label, scale.Dpi()));
    const wchar_t text[] = L"Kelvo Tarn Mouse Driver Program";
    SIZE extent{};
    if (!GetTextExtentPoint32W(screen.Get(), text, static_cast<int>(std::wcslen(text)), &extent)) return 1;
  }

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = BareProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"TarnBareWindow";
  if (!RegisterClassW(&windowClass)) return 1;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - size.width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - size.height) / 2;
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Tarn bare window", WS_POPUP | WS_VISIBLE, x, y,
                                size.width, size.height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  gPicture = W::Bitmap();
  return 0;
}
