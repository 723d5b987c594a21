#pragma once
// The horizontal slider: a bar (CPngHSliderBar) painted from a picture of the page under it, owning a
// draggable PNG thumb (CPngHSlider) shaped by the thumb's transparent pixels.

#include <memory>
#include <string>

#include "win/framework/gdi.h"
#include "win/framework/gdiplus_util.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CPngHSliderBar;

class CPngHSlider : public CPaintedWnd {
 public:
  // Child of the bar with the thumb picture (may be null: then no picture and an empty size).
  bool Create(CPngHSliderBar& bar, Gdiplus::Bitmap* picture);
  // A value outside minimum..maximum is replaced by minimum; the thumb moves to the value's place.
  void SetPos(int value);
  int GetPos() const { return value; }

  int trackLeft = 0, trackRight = 0, bottom = 0;
  int minimum = 1, maximum = 10;
  int lowerLimit = 1, upperLimit = 10;
  int value = 1;
  bool dragging = false;
  int pressX = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnDrag(int x);
  void DoPaint(HDC dc) override;

  CPngHSliderBar* bar_ = nullptr;
  Gdiplus::Bitmap* picture_ = nullptr;
  int width_ = 0, height_ = 0;
};

class CPngHSliderBar : public CPaintedWnd {
 public:
  // Reads the thumb's picture, creates the bar as a child of owner at rect and the thumb at the minimum.
  bool Create(const std::wstring& thumbImagePath, HWND owner, UINT controlId, const RECT& rect);
  // The picture painted as the bar, usually a copy of the owner's picture under it.
  void SetBackground(Bitmap picture);
  HBITMAP Background() const { return background_.Get(); }
  UINT ControlId() const { return controlId_; }
  int ThumbWidth() const { return thumbWidth_; }
  int ThumbHeight() const { return thumbHeight_; }

  int clickLeft = 0, clickRight = 0;
  int minimum = 0, maximum = 10;
  CPngHSlider thumb;
  // Arrows step by one, Page Up and Page Down by a tenth of the range, Home and End go to its ends; the
  // owner hears the move as a drag's. False for any other key.
  bool OnKey(WPARAM key);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnClick(int x, int y);
  void DoPaint(HDC dc) override;

  std::unique_ptr<Gdiplus::Bitmap> thumbPicture_;
  int thumbWidth_ = 0, thumbHeight_ = 0;
  HWND owner_ = nullptr;
  UINT controlId_ = 0;
  Bitmap background_;
};

class CPngHProgressBar : public CPaintedWnd {
 public:
  static constexpr UINT kControlId = 769;
  bool Create(HWND owner, const RECT& rect);
  // Copies the area (left, top, width, height) of each picture; a missing picture leaves that image empty.
  void SetImages(Gdiplus::Bitmap* fill, Gdiplus::Bitmap* background, int left, int top, int width, int height);
  // The width the fill covers for the current value.
  int FillWidth() const;

  int minimum = 0, maximum = 10, value = 0;

 protected:
  void DoPaint(HDC dc) override;

 private:

  std::unique_ptr<Gdiplus::Bitmap> backgroundImage_, fillImage_;
};

}  // namespace tarn::win
