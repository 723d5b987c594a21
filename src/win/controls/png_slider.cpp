/*
 * Implements a horizontal slider made of two windows, and a progress bar built from pictures. The
 * bar is a child of the owner and creates the thumb as its own child during WM_CREATE. Drags post
 * SliderChangeMessage to the bar, which forwards it to the owner with its control id. Clicks and
 * keys on the bar post straight to the owner. The thumb reaches the bar's size, thumb picture and
 * background through the reference it keeps, so the bar must outlive it. The progress bar paints a
 * background picture and the left part of a fill picture sized by its value.
 */
#include "win/controls/png_slider.h"

#include <windowsx.h>

#include <algorithm>

#include "win/controls/control_messages.h"
#include "win/framework/accessible.h"
#include "win/framework/win_util.h"

namespace tarn::win {

namespace {

// The thumb's shape: its rectangle less every pixel of the corner pixel's colour, the picture being drawn over
// opaque black first. Built from runs of kept pixels, which gives the same shape as removing pixel by pixel.
Region ThumbRegion(Gdiplus::Bitmap& picture, int width, int height) {
  // The key colour is whatever the top-left pixel becomes after flattening, so that pixel must
  // belong to the background for the shape to come out right. An empty Region tells Create to
  // leave the window rectangular.
  Bitmap opaque = PictureToBitmap(picture, ToColorRef(palette::kBlack));
  if (!opaque) return Region();
  MemoryDc dc;
  SelectScope select(dc.Get(), opaque.Get());
  const COLORREF key = GetPixel(dc.Get(), 0, 0);
  Region shape(CreateRectRgn(0, 0, 0, 0));
  // Each row is scanned as alternating runs: key pixels are skipped, then non-key pixels are
  // collected. For example, a row of key, key, A, A, A, key gives the one-pixel-high rectangle
  // from x 2 to 5.
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      while (x < width && GetPixel(dc.Get(), x, y) == key) ++x;
      int start = x;
      while (x < width && GetPixel(dc.Get(), x, y) != key) ++x;
      if (x > start) {
        Region run(CreateRectRgn(start, y, x, y + 1));
        CombineRgn(shape.Get(), shape.Get(), run.Get(), RGN_OR);
      }
    }
  }
  return shape;
}

}  // namespace

// ---- thumb ----

bool CPngHSlider::Create(CPngHSliderBar& bar, Gdiplus::Bitmap* picture) {
  bar_ = &bar;
  picture_ = picture;
  width_ = bar.ThumbWidth();
  height_ = bar.ThumbHeight();
  RECT client = bar.GetClientRect();
  trackLeft = 0;
  trackRight = client.right;
  bottom = client.bottom;
  value = minimum;
  // The window starts at the track's left end, which is where minimum belongs, and sits on the
  // bar's bottom edge.
  RECT rect{trackLeft, bottom - height_, trackLeft + width_, bottom};
  if (!CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, bar, 0)) return false;
  if (picture_ && width_ > 0) {
    Region shape = ThumbRegion(*picture_, width_, height_);
    // SetWindowRgn takes ownership of the region only when it succeeds, so Release hands it over
    // then; on failure the Region wrapper still frees it.
    if (shape && SetWindowRgn(hwnd_, shape.Get(), TRUE)) shape.Release();
  }
  return true;
}

void CPngHSlider::SetPos(int newValue) {
  // A value outside the range snaps to minimum, not to the nearer end.
  if (newValue < minimum || newValue > maximum) newValue = minimum;
  value = newValue;
  const int span = maximum - minimum;
  // The thumb's left edge moves over trackRight - trackLeft - width_ pixels. For example, a track
  // of 0..200, a thumb 20 wide, a range of 1..10 and a value of 5 give 180 * 4 / 9 = 80. A zero or
  // negative span pins the thumb to trackLeft.
  const int x = span > 0 ? trackLeft + (trackRight - trackLeft - width_) * (value - minimum) / span : trackLeft;
  if (hwnd_) {
    SetWindowPos(hwnd_, nullptr, x, bottom - height_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    if (bar_) NotifyAccessible(*bar_, EVENT_OBJECT_VALUECHANGE);
  }
}

void CPngHSlider::OnDrag(int x) {
  // placed becomes the thumb's rectangle in the bar's coordinates. x and pressX are both thumb
  // client coordinates, and the thumb has already moved with each earlier step, so x - pressX is
  // how far the cursor has got ahead of the point it pressed.
  RECT placed = GetWindowRect();
  MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&placed), 2);
  const int newLeft = std::clamp(static_cast<int>(placed.left) + (x - pressX), trackLeft, std::max(trackLeft, trackRight - width_));
  const int travel = trackRight - width_ - trackLeft;
  // The new left edge is turned back into a value over the same travel SetPos uses. For example,
  // travel 180, left edge 90 and range 1..10 give 1 + 90 * 9 / 180 = 5. After clamping to the
  // range, lowerLimit and upperLimit narrow it further.
  int newValue = travel > 0 ? minimum + (newLeft - trackLeft) * (maximum - minimum) / travel : minimum;
  newValue = std::clamp(newValue, minimum, std::max(minimum, maximum));
  if (newValue < lowerLimit) newValue = lowerLimit;
  if (newValue > upperLimit) newValue = upperLimit;
  SetPos(newValue);
  // The bar receives the value in wParam and re-posts it to the owner with its own id. Because the
  // message is posted, the owner handles it after this mouse message returns.
  if (bar_ && bar_->GetSafeHwnd()) ::PostMessageW(*bar_, SliderChangeMessage, value, bar_->ControlId());
}

void CPngHSlider::DoPaint(HDC dc) {
  // The bar's picture under the thumb shows through the thumb's soft edges.
  if (bar_ && bar_->Background()) {
    RECT placed = GetWindowRect();
    MapWindowPoints(nullptr, *bar_, reinterpret_cast<POINT*>(&placed), 2);
    MemoryDc source(dc);
    SelectScope select(source.Get(), bar_->Background());
    BlitInBands(dc, 0, 0, width_, height_, source.Get(), placed.left, placed.top);
  }
  if (picture_) {
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(picture_, 0, 0, width_, height_);
  }
}

LRESULT CPngHSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Capture keeps moves arriving after the cursor leaves the thumb; pressX remembers where in
      // the thumb the press landed.
      SetCapture(hwnd_);
      dragging = true;
      pressX = GET_X_LPARAM(lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging) OnDrag(GET_X_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      dragging = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      dragging = false;  // a drag never outlives the capture
      break;
    default:
      break;
  }
  return CPaintedWnd::WindowProc(message, wParam, lParam);
}

// ---- bar ----

bool CPngHSliderBar::Create(const std::wstring& thumbImagePath, HWND owner, UINT controlId, const RECT& rect) {
  // The picture and its size are read before CreateEx because WM_CREATE, sent during it, builds
  // the thumb from them. A failed load gives a zero-size thumb with no shape.
  thumbPicture_ = LoadPicture(thumbImagePath);
  thumbWidth_ = thumbPicture_ ? static_cast<int>(thumbPicture_->GetWidth()) : 0;
  thumbHeight_ = thumbPicture_ ? static_cast<int>(thumbPicture_->GetHeight()) : 0;
  owner_ = owner;
  controlId_ = controlId;
  return CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, rect, owner, controlId);
}

void CPngHSliderBar::SetBackground(Bitmap picture) {
  background_ = std::move(picture);
  if (hwnd_) {
    Invalidate();
    if (thumb.GetSafeHwnd()) thumb.Invalidate();
  }
}

void CPngHSliderBar::DoPaint(HDC dc) {
  DrawBitmap(dc, background_.Get(), 0, 0);
  // The ring is drawn only while the bar has focus and the window shows keyboard cues.
  if (GetFocus() == hwnd_ && FocusCuesShown(hwnd_)) DrawFocusRing(dc, GetClientRect());
}

bool CPngHSliderBar::OnKey(WPARAM key) {
  // The reachable values are the overlap of the bar's range and the thumb's limits. When they
  // don't overlap, the key is left to the default handling.
  const int low = std::max(minimum, thumb.lowerLimit), high = std::min(maximum, thumb.upperLimit);
  if (high < low) return false;
  // A page is a tenth of the range, at least one step.
  const int page = std::max(1, (maximum - minimum) / 10);
  int next = thumb.GetPos();
  switch (key) {
    case VK_LEFT: case VK_DOWN: next -= 1; break;
    case VK_RIGHT: case VK_UP: next += 1; break;
    // Page Up raises the value and Page Down lowers it, in the same direction as Right and Up.
    case VK_PRIOR: next += page; break;
    case VK_NEXT: next -= page; break;
    case VK_HOME: next = low; break;
    case VK_END: next = high; break;
    default: return false;
  }
  next = std::clamp(next, low, high);
  // A key that can't move the value any further is still consumed, and the owner hears nothing.
  if (next == thumb.GetPos()) return true;
  // Told to the owner as a drag tells it.
  thumb.SetPos(next);
  ::PostMessageW(owner_, SliderChangeMessage, WPARAM(next), controlId_);
  return true;
}

void CPngHSliderBar::OnClick(int x, int y) {
  POINT point{x, y};
  // The press is mapped into the owner's coordinates, so clickLeft and clickRight are owner
  // coordinates. For example, clickLeft 100, clickRight 300, range 0..10 and a press at x 200 give
  // 0 + 100 * 10 / 200 = 5.
  MapWindowPoints(hwnd_, owner_, &point, 1);
  const int span = clickRight - clickLeft;
  int newValue = span != 0 ? minimum + (point.x - clickLeft) * (maximum - minimum) / span : minimum;
  newValue = std::clamp(newValue, minimum, std::max(minimum, maximum));
  thumb.SetPos(newValue);
  ::PostMessageW(owner_, SliderChangeMessage, newValue, controlId_);
}

LRESULT CPngHSliderBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Returning -1 from WM_CREATE makes the bar's CreateEx fail when the thumb can't be made.
      if (!thumb.Create(*this, thumbPicture_.get())) return -1;
      thumb.SetPos(thumb.minimum);
      return 0;
    case WM_LBUTTONDOWN:
      OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_GETDLGCODE:
      // Asking for arrow keys stops dialog navigation from taking them, so OnKey receives them.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (OnKey(wParam)) return 0;
      break;
    case SliderChangeMessage:
      ::PostMessageW(owner_, SliderChangeMessage, wParam, controlId_);
      return 0;
    default:
      break;
  }
  return CPaintedWnd::WindowProc(message, wParam, lParam);
}

// ---- progress bar ----

bool CPngHProgressBar::Create(HWND owner, const RECT& rect) {
  minimum = 0, maximum = 10, value = 0;
  return CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, owner, kControlId);
}

void CPngHProgressBar::SetImages(Gdiplus::Bitmap* fill, Gdiplus::Bitmap* background, int left, int top, int width,
                                 int height) {
  // Both images are dropped first, so a picture that is missing or fails to copy leaves that layer
  // unpainted rather than showing a stale one.
  backgroundImage_.reset();
  fillImage_.reset();
  auto cut = [&](Gdiplus::Bitmap* source) -> std::unique_ptr<Gdiplus::Bitmap> {
    if (!source || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> copy(
        source->Clone(Gdiplus::Rect(left, top, width, height), PixelFormat32bppARGB));
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return copy;
  };
  backgroundImage_ = cut(background);
  fillImage_ = cut(fill);
}

int CPngHProgressBar::FillWidth() const {
  const int width = hwnd_ ? GetClientRect().right : 0;
  const int span = maximum - minimum;
  if (span <= 0) return 0;
  // For example, a client width of 200, a range of 0..10 and a value of 3 give 60. Values outside
  // the range clamp to 0 or to the full width.
  return std::clamp((value - minimum) * width / span, 0, width);
}

void CPngHProgressBar::DoPaint(HDC dc) {
  const RECT client = GetClientRect();
  Gdiplus::Graphics graphics(dc);
  if (backgroundImage_) graphics.DrawImage(backgroundImage_.get(), 0, 0, client.right, client.bottom);
  const int fill = FillWidth();
  if (fillImage_ && fill > 0) {
    // The source and destination rectangles are the same size, so the fill picture is revealed
    // from its left edge rather than stretched.
    graphics.DrawImage(fillImage_.get(), Gdiplus::Rect(0, 0, fill, client.bottom), 0, 0, fill, client.bottom,
                       Gdiplus::UnitPixel);
  }
}

}  // namespace tarn::win
