#include "components/screengrab/region_picker.h"

#include <windowsx.h>

#include <algorithm>

namespace screengrab {

namespace {

constexpr COLORREF kFrameColour = RGB(21, 140, 185);

class RegionPicker {
 public:
  RegionPicker(const Picture& frozen, const RECT& screen) : frozen_(frozen), screen_(screen) {}

  std::optional<RECT> Run() {
    if (!MakeDimmed()) return std::nullopt;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &RegionPicker::Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    wc.lpszClassName = kRegionPickerClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return std::nullopt;
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kRegionPickerClass, L"ScreenGrab", WS_POPUP,
                                  screen_.left, screen_.top, frozen_.width(), frozen_.height(), nullptr, nullptr,
                                  instance, this);
    if (window == nullptr) return std::nullopt;
    // Started while a game is in front, the picker may not get the keyboard (Windows' foreground lock) and
    // Escape would go to the game: a hot key reaches the picker wherever the focus is. When another program
    // holds Escape, only the key itself cancels, with the focus.
    escapeHotKey_ = RegisterHotKey(window, kEscapeHotKey, MOD_NOREPEAT, VK_ESCAPE) != FALSE;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);

    MSG msg;
    while (!done_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (IsWindow(window)) DestroyWindow(window);
    return result_;
  }

 private:
  // The picture darkened once, shown outside the selection; and the back buffer for painting.
  bool MakeDimmed() {
    dimmed_ = Picture(frozen_.width(), frozen_.height());
    backBuffer_ = Picture(frozen_.width(), frozen_.height());
    if (dimmed_.empty() || backBuffer_.empty()) return false;
    const std::size_t count = std::size_t(frozen_.width()) * frozen_.height();
    for (std::size_t i = 0; i < count; ++i) dimmed_.pixels()[i] = (frozen_.pixels()[i] >> 1) & 0x7F7F7F;
    return true;
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<RegionPicker*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->WindowProc(hwnd, msg, wParam, lParam);
  }

  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        OnPaint(hwnd);
        return 0;
      case WM_LBUTTONDOWN:
        anchor_ = current_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        dragging_ = true;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      case WM_MOUSEMOVE:
        if (dragging_) {
          current_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
      case WM_LBUTTONUP:
        if (dragging_) {
          current_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          dragging_ = false;
          ReleaseCapture();
          const RECT area = Selection();
          // A click without a drag selects nothing: the user may try again.
          if (area.right > area.left && area.bottom > area.top) Finish(area);
          InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
      case WM_RBUTTONDOWN:
        Cancel();
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) Cancel();
        return 0;
      case WM_HOTKEY:
        if (wParam == kEscapeHotKey) Cancel();
        return 0;
      case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
      case WM_CLOSE:
        Cancel();
        return 0;
      case WM_DESTROY:
        // Every way out (picked, cancelled, the loop ended) destroys the window: Escape is given back here.
        if (escapeHotKey_ && UnregisterHotKey(hwnd, kEscapeHotKey)) escapeHotKey_ = false;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  // The dragged rectangle in picture coordinates (right and bottom exclusive), cut to the picture.
  RECT Selection() const {
    RECT area{std::min(anchor_.x, current_.x), std::min(anchor_.y, current_.y), std::max(anchor_.x, current_.x),
              std::max(anchor_.y, current_.y)};
    area.left = std::clamp<LONG>(area.left, 0, frozen_.width());
    area.top = std::clamp<LONG>(area.top, 0, frozen_.height());
    area.right = std::clamp<LONG>(area.right, 0, frozen_.width());
    area.bottom = std::clamp<LONG>(area.bottom, 0, frozen_.height());
    return area;
  }

  void Finish(const RECT& area) {
    result_ = area;
    done_ = true;
  }
  void Cancel() {
    result_.reset();
    done_ = true;
  }

  void OnPaint(HWND hwnd) {
    const tarn::win::PaintDc paint(hwnd);
    const tarn::win::MemoryDc source(paint.Get()), back(paint.Get());
    if (!source || !back) return;
    // Composed in the back buffer, then shown in one copy: everything dimmed, the selection in its true
    // colours, framed in the accent colour.
    const tarn::win::SelectScope selectBack(back.Get(), backBuffer_.bitmap());
    {
      const tarn::win::SelectScope selectDimmed(source.Get(), dimmed_.bitmap());
      BitBlt(back.Get(), 0, 0, frozen_.width(), frozen_.height(), source.Get(), 0, 0, SRCCOPY);
    }
    if (dragging_) {
      const RECT area = Selection();
      {
        const tarn::win::SelectScope selectFrozen(source.Get(), frozen_.bitmap());
        BitBlt(back.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top, source.Get(),
               area.left, area.top, SRCCOPY);
      }
      const tarn::win::Brush frame(CreateSolidBrush(kFrameColour));
      if (frame) {
        RECT outline{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
        FrameRect(back.Get(), &outline, frame.Get());
      }
    }
    const RECT& dirty = paint.Dirty();
    BitBlt(paint.Get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, back.Get(),
           dirty.left, dirty.top, SRCCOPY);
  }

  const Picture& frozen_;
  RECT screen_;
  Picture dimmed_;
  Picture backBuffer_;
  POINT anchor_{};
  POINT current_{};
  bool dragging_ = false;
  bool done_ = false;
  bool escapeHotKey_ = false;
  std::optional<RECT> result_;
};

}  // namespace

std::optional<RECT> PickRegion(const Picture& frozen, const RECT& screen) {
  if (frozen.empty()) return std::nullopt;
  RegionPicker picker(frozen, screen);
  return picker.Run();
}

}  // namespace screengrab
