/*
 * Builds the performance page's buttons and speed slider from its pictures when the dialog
 * initialises, then hands every click and slider move to the core PerformancePage and puts the
 * page's view back into the controls. Commands go through the command table filled once the
 * controls exist; a command the table does not know still reaches the page as OtherCommand.
 * ShowView does nothing until the controls exist, so RefreshFromModel may come before
 * initialisation.
 */
#include "win/pages/performance_page.h"

#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/controls/control_messages.h"
#include "win/pages/page_skin.h"
#include "win/res/resource.h"
#include "win/shell/app_context.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace P = layout::performance_page;

CADVDlg::CADVDlg(PageServices& services)
    : CPageDlg(IDD_PERFORMANCE_PAGE, kBackgroundPicture, IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_PRESSED, services.app.fonts),
      services_(services), page_(services.app.settings.model) {}

BOOL CADVDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  // The slider copies its background from the normal picture.
  skin_.Use(Pictures());
  skin_.CreateSlider(speed_, services_.app.appDirectory, hwnd_, kPointerSpeedSliderId, P::kSpeedSlider,
                     P::kSpeedMinimum, P::kSpeedMaximum, P::kSpeedClickLeft, P::kSpeedClickRight);
  skin_.CreateButton(precision_, P::kPrecisionBox, hwnd_);
  for (std::size_t k = 0; k < sensitivity_.size(); ++k) skin_.CreateButton(sensitivity_[k], P::kSensitivityBoxes[k], hwnd_);
  for (std::size_t k = 0; k < rates_.size(); ++k) skin_.CreateButton(rates_[k], P::kRates[k], hwnd_);
  FillCommandTable();
  DescribeControls();
  // The model's values go into the view first; ShowView(true) then also moves the slider's thumb
  // to them.
  page_.ShowModelValues();
  ShowView(true);
  return TRUE;
}

void CADVDlg::RefreshFromModel() {
  page_.ShowModelValues();
  ShowView(true);
}

void CADVDlg::ShowView(bool slider) {
  // Before OnInitDialog created the controls there is nothing to show.
  if (!precision_.GetSafeHwnd()) return;
  const PerformanceView& view = page_.View();
  precision_.SetChecked(view.precisionSelected);
  for (std::size_t k = 0; k < sensitivity_.size(); ++k) sensitivity_[k].SetChecked(view.sensitivitySelected[k]);
  for (std::size_t k = 0; k < rates_.size(); ++k) rates_[k].SetChecked(view.rateSelected[k]);
  // The thumb is set only when asked; after a command it stays where a drag put it.
  if (slider && speed_.GetSafeHwnd()) speed_.thumb.SetPos(static_cast<int>(view.pointerSpeed));
}

void CADVDlg::DescribeControls() {
  const LanguageTable& language = services_.app.language;
  // The levels and rates are painted numbers: their names are those numbers, the group's title says
  // what they count.
  for (std::size_t k = 0; k < sensitivity_.size(); ++k) {
    // The name is the level's number in decimal, the description the group's title.
    DescribeButton(sensitivity_[k], ButtonRole::CheckBox, FixedText(std::to_wstring(P::kSensitivityValues[k])),
                   Spoken(language, "str_dpititle"));
  }
  for (std::size_t k = 0; k < rates_.size(); ++k) {
    std::wstring label;
    // Each byte becomes one wide character, which gives the right text only for ASCII labels.
    for (const char* c = P::kRateLabels[k]; *c; ++c) label += wchar_t(*c);
    DescribeButton(rates_[k], ButtonRole::Radio, FixedText(label), Spoken(language, "str_rate"));
  }
  DescribeButton(precision_, ButtonRole::CheckBox, Spoken(language, "str_pointer_improve"));
  DescribeSlider(speed_, Spoken(language, "str_pointer_speed_title"));
}

void CADVDlg::AppendFocusStops(FocusStops& stops) {
  // The levels are on or off each by itself: the arrows only move among them.
  for (CGDIBitmapBtn& box : sensitivity_) stops.push_back({.window = box, .group = 10});
  stops.push_back({speed_});
  stops.push_back({precision_});
  for (CGDIBitmapBtn& rate : rates_)
    stops.push_back({.window = rate, .group = 11, .current = rate.IsChecked(), .oneChoice = true});
}

void CADVDlg::FillCommandTable() {
  // k is captured by value, so each button's command names its own level.
  for (std::size_t k = 0; k < sensitivity_.size(); ++k) Commands().Add(sensitivity_[k], [this, k] { page_.ClickSensitivity(k); });
  for (std::size_t k = 0; k < rates_.size(); ++k)
    Commands().Add(rates_[k], [this, k] { page_.ClickRate(static_cast<tarn::RateButton>(k)); });
  Commands().Add(precision_, [this] { page_.ClickPrecision(); });
}

bool CADVDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Whatever sent it, a command puts the levels back in order.
  if (!Commands().Dispatch(lParam)) page_.OtherCommand();
  // Every command, known or not, redraws the checks from the page's view.
  ShowView(false);
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT CADVDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == SliderChangeMessage) {
    // The page's answer to the slider's move is the message's result.
    return page_.SliderChanged(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
  }
  return CPageDlg::WindowProc(message, wParam, lParam);
}

void CADVDlg::DoPaint(HDC dc) {
  CPageDlg::DoPaint(dc);
  // Painted after the base, so the labels lie over the picture.
  DrawPageTexts(dc, LabelFont(), services_.app.language, P::kTexts, Scale());
}

}  // namespace tarn::win
