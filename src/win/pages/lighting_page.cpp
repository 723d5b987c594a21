/*
 * Windows view of the lighting page: preset colour swatches, a custom colour with red, green and
 * blue sliders and number boxes, a spectrum picture to pick colours from, lighting modes, and
 * brightness and speed steps. Every decision is made by page_, a LightingPage over the settings
 * model; each handler forwards its input there and then calls ShowView, which copies page_.View()
 * onto the controls. Clicks go through the command table built in FillCommandTable; slider moves,
 * box edits and spectrum clicks arrive as window messages. ShowView leaves alone both a thumb
 * being dragged and boxes whose values have not moved, and reporting_ stops box notices from being
 * handled while a refusal message is on screen.
 */
#include "win/pages/lighting_page.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/controls/control_messages.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_context.h"
#include "win/shell/spoken_names.h"
#include "win/shell/win_dialogs.h"

namespace tarn::win {

namespace {

namespace G = layout::lighting_page;

// Slider c gets id 0x301 + c, one per colour channel.
constexpr UINT kFirstSliderId = 0x301;

// The number boxes' own limits; the page's checks (LightingPage::BoxRange) may be narrower.
constexpr unsigned kBoxMaximum[kLightingBoxCount] = {255, 255, 255, 10, 5};

// Boxes 0 to 2 are the red, green and blue fields, 3 is brightness and 4 is speed; kBoxMaximum,
// DescribeControls and AppendFocusStops all use this order.
const layout::Rect& BoxRect(std::size_t index) {
  if (index < 3) return G::kColourEdits[index];
  return index == 3 ? G::kBrightnessEdit : G::kSpeedEdit;
}

}  // namespace

CLedSetDlg::CLedSetDlg(PageServices& services)
    : CPageDlg(IDD_LIGHTING_PAGE, kBackgroundPicture, IDB_LIGHTING_HOVER, IDB_LIGHTING_PRESSED, services.app.fonts),
      services_(services),
      page_(services.app.settings.model) {}

// Finds a button by its mode value rather than its position, because kModeValues maps button index
// to mode; gives nullptr when no button has that value.
CGDIBitmapBtn* CLedSetDlg::Mode(int mode) {
  for (std::size_t i = 0; i < modes_.size(); ++i)
    if (G::kModeValues[i] == mode) return &modes_[i];
  return nullptr;
}

BOOL CLedSetDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  // The sliders and number boxes copy their backgrounds from the normal picture.
  skin_.Use(Pictures());
  colourBox_.Create(ScaledRect(hwnd_, G::kColourBox), hwnd_);
  for (std::size_t i = 0; i < modes_.size(); ++i) skin_.CreateButton(modes_[i], G::kModes[i], hwnd_);
  skin_.CreateButton(presetChoice_, G::kPresetChoice, hwnd_);
  skin_.CreateButton(customChoice_, G::kCustomChoice, hwnd_);
  for (std::size_t k = 0; k < swatches_.size(); ++k) skin_.CreateButton(swatches_[k], G::Swatch(int(k)), hwnd_);
  // Each slider runs from 0 to 255, with click areas taken from the layout.
  for (std::size_t c = 0; c < sliders_.size(); ++c) {
    skin_.CreateSlider(sliders_[c], services_.app.appDirectory, hwnd_, kFirstSliderId + UINT(c), G::kSliders[c], 0,
                       255, G::kSliderClickLeft, G::kSliderClickRight);
  }
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    CBitmapEdit& box = boxes_[i];
    box.fonts = &services_.app.fonts;
    // The layout rect is scaled into page pixels, and that same scaled position is used to cut the
    // box's background out of the normal picture.
    const layout::Rect rect = Scale()(BoxRect(i));
    box.minimumValue = 0;
    box.maximumValue = kBoxMaximum[i];
    // A box whose window cannot be made is skipped and gets no background, though its limits are
    // already set.
    if (!box.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL, ToRect(rect), hwnd_, kFirstBoxId + UINT(i)))
      continue;
    box.SetBackground(skin_.Normal(), rect.left, rect.top, rect.Width(), rect.Height());
  }
  // Order: brightness up, brightness down, speed up, speed down; FillCommandTable and
  // AppendFocusStops use the same indices.
  const layout::Rect steps[4] = {G::kBrightnessUp, G::kBrightnessDown, G::kSpeedUp, G::kSpeedDown};
  for (std::size_t i = 0; i < steps_.size(); ++i) skin_.CreateButton(steps_[i], steps[i], hwnd_);
  FillCommandTable();
  DescribeControls();
  page_.ShowModelValues(true);
  ShowView();
  return TRUE;
}

// Repeats the last two steps of OnInitDialog, so the controls follow the model again after it has
// changed.
void CLedSetDlg::RefreshFromModel() {
  page_.ShowModelValues(true);
  ShowView();
}

void CLedSetDlg::WriteBox(std::size_t index) {
  const std::wstring text = ToWide(page_.BoxText(LightingBox(index)));
  if (boxes_[index].GetWindowText() != text) boxes_[index].SetWindowText(text);
}

void CLedSetDlg::ShowView() {
  // Does nothing before the controls exist; the preset button serves as the sign that they do.
  if (!presetChoice_.GetSafeHwnd()) return;
  const LightingView& view = page_.View();
  presetChoice_.SetChecked(view.presetChoice);
  customChoice_.SetChecked(view.customChoice);
  for (std::size_t k = 0; k < swatches_.size(); ++k) swatches_[k].SetChecked(view.swatches[k]);
  if (colourBox_.GetColor() != view.colorBox) colourBox_.SetColor(view.colorBox);
  for (std::size_t c = 0; c < sliders_.size(); ++c) {
    CPngHSlider& thumb = sliders_[c].thumb;
    // A thumb under the user's drag is where the user put it; the page learns of it afterwards.
    if (thumb.GetSafeHwnd() && !thumb.dragging && thumb.GetPos() != int(view.sliderThumbs[c]))
      thumb.SetPos(int(view.sliderThumbs[c]));
  }
  // view.modes is indexed by mode value minus one, so a button with mode value 1 reads modes[0],
  // whatever order the buttons are in.
  for (std::size_t i = 0; i < modes_.size(); ++i) modes_[i].SetChecked(view.modes[std::size_t(G::kModeValues[i] - 1)]);
  // Only when the page values moved: a number being typed is left as it is.
  if (view.boxesMoved != boxesShown_) {
    // boxesShown_ keeps the last boxesMoved value seen; a different value means the page's numbers
    // changed, and all five boxes are rewritten.
    boxesShown_ = view.boxesMoved;
    for (std::size_t i = 0; i < boxes_.size(); ++i) WriteBox(i);
  }
}

void CLedSetDlg::DescribeControls() {
  const LanguageTable& language = services_.app.language;
  DescribeButton(presetChoice_, ButtonRole::Radio, Spoken(language, "str_led_preSet"));
  DescribeButton(customChoice_, ButtonRole::Radio, Spoken(language, "str_led_diySet"));
  // A swatch stands for its colour: its number in the palette and its red, green and blue.
  for (std::size_t k = 0; k < swatches_.size(); ++k) {
    const unsigned colour = G::kPresetColours[k];
    // COLORREF order, low byte first: for example, 0x0080FF is read as red 255, green 128, blue 0,
    // giving "255, 128, 0".
    const std::wstring rgb = std::to_wstring(colour & 0xFF) + L", " + std::to_wstring((colour >> 8) & 0xFF) + L", " +
                             std::to_wstring((colour >> 16) & 0xFF);
    DescribeButton(swatches_[k], ButtonRole::Radio,
                   [preset = Spoken(language, "str_led_preSet"), k] { return preset() + L" " + std::to_wstring(k + 1); },
                   FixedText(rgb));
  }
  // The colour is read each time the description is asked for, so it always reports the box's
  // current colour.
  DescribeButton(colourBox_.GetSafeHwnd(), ButtonRole::Push, Spoken(language, "str_led_diySet"), [this] {
    const COLORREF colour = colourBox_.GetColor();
    return std::to_wstring(GetRValue(colour)) + L", " + std::to_wstring(GetGValue(colour)) + L", " +
           std::to_wstring(GetBValue(colour));
  });
  const TextSource channels[3] = {Spoken(language, "str_red", u"Red"), Spoken(language, "str_green", u"Green"),
                                  Spoken(language, "str_blue", u"Blue")};
  // Slider c and box c share one channel name, which relies on boxes 0 to 2 being red, green and
  // blue.
  for (std::size_t c = 0; c < sliders_.size(); ++c) {
    DescribeSlider(sliders_[c], channels[c]);
    DescribeField(boxes_[c], channels[c]);
  }
  // The labels painted beside the mode buttons, in the buttons' creation order.
  const char* modeNames[4] = {"str_led_brealways", "str_led_norbre", "str_led_ledcycle", "str_led_apmbre"};
  for (std::size_t i = 0; i < modes_.size(); ++i) DescribeButton(modes_[i], ButtonRole::Radio, Spoken(language, modeNames[i]));
  const TextSource brightness = Spoken(language, "str_led_brightness_adjustment");
  const TextSource speed = Spoken(language, "str_led_speed_adjustment");
  DescribeField(boxes_[3], brightness);
  DescribeField(boxes_[4], speed);
  // Each step button is named by its field's text plus " +" or " -".
  const std::pair<TextSource, const wchar_t*> steps[4] = {{brightness, L" +"}, {brightness, L" -"}, {speed, L" +"}, {speed, L" -"}};
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    DescribeButton(steps_[i], ButtonRole::Push,
                   [name = steps[i].first, sign = steps[i].second] { return name() + sign; });
  }
}

// Order: preset choice, the swatches as one single-choice grid, custom choice, colour box, each
// slider followed by its box, the modes as a single-choice group, then brightness box, up, down,
// and speed box, up, down.
void CLedSetDlg::AppendFocusStops(FocusStops& stops) {
  stops.push_back({presetChoice_});
  for (CGDIBitmapBtn& swatch : swatches_) {
    stops.push_back({.window = swatch, .group = 20, .current = swatch.IsChecked(), .oneChoice = true,
                     .columns = layout::lighting_page::kSwatchColumns});
  }
  stops.push_back({customChoice_});
  stops.push_back({colourBox_});
  for (std::size_t c = 0; c < sliders_.size(); ++c) {
    stops.push_back({sliders_[c]});
    stops.push_back({boxes_[c]});
  }
  for (CGDIBitmapBtn& mode : modes_)
    stops.push_back({.window = mode, .group = 21, .current = mode.IsChecked(), .oneChoice = true});
  // In the first list 3 means box 3, while in the second list 3 means steps_[3], the speed-down
  // button; 4 is box 4.
  for (std::size_t i : {3u, 0u, 1u}) stops.push_back({i == 3 ? boxes_[3].GetSafeHwnd() : steps_[i].GetSafeHwnd()});
  for (std::size_t i : {4u, 2u, 3u}) stops.push_back({i == 4 ? boxes_[4].GetSafeHwnd() : steps_[i].GetSafeHwnd()});
}

void CLedSetDlg::FillCommandTable() {
  const std::pair<const CWnd&, LightingCommand> fixed[] = {
      {steps_[0], LightingCommand::BrightnessUp}, {steps_[1], LightingCommand::BrightnessDown},
      {steps_[2], LightingCommand::SpeedUp},      {steps_[3], LightingCommand::SpeedDown},
      {presetChoice_, LightingCommand::PresetChoice}, {customChoice_, LightingCommand::CustomChoice},
      {colourBox_, LightingCommand::ColorBox},
  };
  // Each lambda captures its own command by value, so one table entry per control is enough.
  for (const auto& [control, command] : fixed) Commands().Add(control, [this, command] { page_.Command(command); });
  for (std::size_t k = 0; k < swatches_.size(); ++k)
    Commands().Add(swatches_[k], [this, k] { page_.Command(LightingCommand::Swatch, int(k)); });
  for (std::size_t i = 0; i < modes_.size(); ++i)
    Commands().Add(modes_[i], [this, i] { page_.Command(LightingCommand::Mode, G::kModeValues[i]); });
}

bool CLedSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Every command ends in showing the model, whoever sent it.
  if (!Commands().Dispatch(lParam)) page_.ShowModelValues();
  ShowView();
  return CPageDlg::OnCommand(wParam, lParam);
}

// Gathers all five box texts, because the page checks the changed box against the others.
void CLedSetDlg::OnBoxChanged(HWND changed) {
  const auto found = std::find_if(boxes_.begin(), boxes_.end(), [&](const CBitmapEdit& box) { return box == changed; });
  // Notices from unknown windows, and any that arrive while a refusal is on screen, are ignored.
  if (found == boxes_.end() || reporting_) return;
  const std::size_t index = std::size_t(found - boxes_.begin());
  std::array<std::u16string, kLightingBoxCount> texts;
  for (std::size_t i = 0; i < boxes_.size(); ++i) texts[i] = FromWide(boxes_[i].GetWindowText());
  const std::optional<std::u16string> notice = page_.BoxEdited(LightingBox(index), texts, services_.app.language);
  ShowView();
  if (!notice) return;
  // reporting_ stays set for as long as the modal message box is up, so box notices that come in
  // during it are ignored.
  reporting_ = true;
  services_.dialogs.ShowInfoBox(*notice, InfoBoxMode::OkOnly);
  reporting_ = false;
  // Once the refusal has been seen, the page is told, and WriteBox puts the page's text back into
  // the box that was refused.
  page_.RefusalShown(LightingBox(index));
  WriteBox(index);
}

// Reads the pixel at the given page coordinates from the normal picture; gives CLR_INVALID when no
// memory DC or no picture is available.
COLORREF CLedSetDlg::SpectrumColour(int x, int y) const {
  MemoryDc dc;
  if (!dc || !skin_.Normal()) return CLR_INVALID;
  SelectScope select(dc.Get(), skin_.Normal());
  return GetPixel(dc.Get(), x, y);
}

bool CLedSetDlg::InSpectrum(int x, int y) const {
  // The pointer is in the page's pixels; the spectrum's place is the layout's.
  const layout::Point point = Scale().Unscale(layout::Point{x, y});
  return LightingPage::InSpectrum(point.x, point.y);
}

bool CLedSetDlg::OverSpectrum() const {
  POINT cursor{};
  // Gives false if the cursor's position cannot be read or converted.
  if (!GetCursorPos(&cursor) || !ScreenToClient(hwnd_, &cursor)) return false;
  return InSpectrum(cursor.x, cursor.y);
}

LRESULT CLedSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SliderChangeMessage: {
      // The page's answer to the slider becomes the message's result.
      const int result = page_.SliderChanged(std::uint32_t(wParam), std::uint32_t(lParam));
      ShowView();
      return result;
    }
    case EditChangeMessage:
      OnBoxChanged(reinterpret_cast<HWND>(wParam));
      return 1;
    case WM_SETCURSOR:
      // The crosshair is shown only for the page's own client area over the spectrum; all other
      // cases fall through to the base handling.
      if (reinterpret_cast<HWND>(wParam) == hwnd_ && LOWORD(lParam) == HTCLIENT && OverSpectrum()) {
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (InSpectrum(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
      break;
    case WM_LBUTTONDOWN: {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      if (!InSpectrum(x, y)) break;
      SetCursor(LoadCursorW(nullptr, IDC_CROSS));
      const COLORREF colour = SpectrumColour(x, y);
      // If the pixel cannot be read nothing changes, yet the click still bypasses CPageDlg's
      // handling.
      if (colour != CLR_INVALID) {
        page_.PickSpectrum(colour);
        ShowView();
      }
      // A pick, not the start of moving the window.
      return CDialog::WindowProc(message, wParam, lParam);
    }
    default:
      break;
  }
  return CPageDlg::WindowProc(message, wParam, lParam);
}

void CLedSetDlg::DoPaint(HDC dc) {
  CPageDlg::DoPaint(dc);
  // The layout's labels are painted over what the base class drew.
  DrawPageTexts(dc, LabelFont(), services_.app.language, G::kTexts, Scale());
}

}  // namespace tarn::win
