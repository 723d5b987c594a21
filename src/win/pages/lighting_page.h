#pragma once
// The lighting page: colour, mode, brightness and speed of the mouse's light. What they mean is decided
// by the core's LightingPage; this window shows its view and forwards clicks, slider moves, typed numbers
// and picks on the spectrum.

#include <array>
#include <string>

#include "core/pages/lighting_page.h"
#include "win/controls/bitmap_edit.h"
#include "win/controls/color_btn.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/png_slider.h"
#include "win/pages/page_dialog.h"
#include "win/pages/page_skin.h"
#include "win/res/resource.h"

namespace tarn::win {

class CLedSetDlg : public CPageDlg {
 public:
  // The page's background picture (what the window may decode ahead for it).
  static constexpr int kBackgroundPicture = IDB_LIGHTING_NORMAL;
  // Control ids of the five number boxes, red to speed.
  static constexpr UINT kFirstBoxId = 0x304;

  explicit CLedSetDlg(PageServices& services);

  // Shows the model's values again and puts them into the number boxes (after a Profile was loaded).
  void RefreshFromModel() override;

  // For tests: the controls as the user sees them.
  CGDIBitmapBtn& PresetChoice() { return presetChoice_; }
  CGDIBitmapBtn& CustomChoice() { return customChoice_; }
  CGDIBitmapBtn& Swatch(std::size_t k) { return swatches_.at(k); }
  // The button of mode 1 to 4; null for any other.
  CGDIBitmapBtn* Mode(int mode);
  CColorBtn& ColourBox() { return colourBox_; }
  CPngHSliderBar& Slider(std::size_t channel) { return sliders_.at(channel); }
  CBitmapEdit& Box(LightingBox box) { return boxes_.at(static_cast<std::size_t>(box)); }
  CGDIBitmapBtn& BrightnessUp() { return steps_[0]; }
  CGDIBitmapBtn& BrightnessDown() { return steps_[1]; }
  CGDIBitmapBtn& SpeedUp() { return steps_[2]; }
  CGDIBitmapBtn& SpeedDown() { return steps_[3]; }

  // Preset colours (the choice, then the swatches as a group), custom colour (the choice, the colour box,
  // each channel's slider and number), the modes (a group), brightness and speed with their steps.
  void AppendFocusStops(FocusStops& stops) override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;

 private:
  // A click on one of the page's controls goes to the page.
  void FillCommandTable();
  // What screen readers hear of the controls.
  void DescribeControls();
  void ShowView();
  // Puts the page's text into a number box.
  void WriteBox(std::size_t index);
  void OnBoxChanged(HWND box);
  // The spectrum's colour at a page point, from the picture the page shows there.
  COLORREF SpectrumColour(int x, int y) const;
  // (x, y) in the page's pixels falls on the spectrum.
  bool InSpectrum(int x, int y) const;
  bool OverSpectrum() const;

  PageServices& services_;
  LightingPage page_;
  PageSkin skin_;
  CColorBtn colourBox_;
  std::array<CGDIBitmapBtn, 4> modes_;  // in creation order: modes 1, 2, 4, 3
  CGDIBitmapBtn presetChoice_, customChoice_;
  std::array<CGDIBitmapBtn, layout::lighting_page::kSwatchCount> swatches_;
  std::array<CPngHSliderBar, 3> sliders_;
  std::array<CBitmapEdit, kLightingBoxCount> boxes_;
  std::array<CGDIBitmapBtn, 4> steps_;  // brightness up, down, speed up, down
  std::uint32_t boxesShown_ = 0;       // the view's boxesMoved when the boxes were last written
  bool reporting_ = false;             // a refusal notice is open
};

}  // namespace tarn::win
