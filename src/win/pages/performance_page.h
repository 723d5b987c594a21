#pragma once
// The performance page: sensitivity levels, report rate, pointer speed and precision. What they mean is
// decided by the core's PerformancePage; this window shows its view and forwards the clicks.

#include <array>

#include "core/pages/performance_page.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/png_slider.h"
#include "win/pages/page_dialog.h"
#include "win/pages/page_skin.h"
#include "win/res/resource.h"

namespace tarn::win {

class CADVDlg : public CPageDlg {
 public:
  // The page's background picture (what the window may decode ahead for it).
  static constexpr int kBackgroundPicture = IDB_PERFORMANCE_NORMAL;
  explicit CADVDlg(PageServices& services);

  // Shows the model's values again (after a Profile was loaded or reset).
  void RefreshFromModel() override;

  // For tests: the controls as the user sees them.
  CGDIBitmapBtn& SensitivityBox(std::size_t index) { return sensitivity_.at(index); }
  CGDIBitmapBtn& RateButton(tarn::RateButton rate) { return rates_.at(static_cast<std::size_t>(rate)); }
  CGDIBitmapBtn& PrecisionBox() { return precision_; }
  CPngHSliderBar& SpeedSlider() { return speed_; }

  // The sensitivity levels (one group), the pointer speed, the precision box, the report rates (a group).
  void AppendFocusStops(FocusStops& stops) override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPaint(HDC dc) override;

 private:
  // A click on one of the page's controls goes to the page.
  void FillCommandTable();
  // What screen readers hear of the controls: the painted labels each one stands for.
  void DescribeControls();
  // Puts the view into the controls; the slider only when asked, as a drag moves it by itself.
  void ShowView(bool slider);

  PageServices& services_;
  PerformancePage page_;
  PageSkin skin_;
  std::array<CGDIBitmapBtn, 8> sensitivity_;
  std::array<CGDIBitmapBtn, 3> rates_;
  CGDIBitmapBtn precision_;
  CPngHSliderBar speed_;
};

}  // namespace tarn::win
