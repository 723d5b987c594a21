#include "win/buttons/button_page.h"

#include "core/layout/pages.h"
#include "core/settings/settings_store.h"
#include "win/buttons/combination_dialog.h"
#include "win/framework/accessible.h"
#include "win/framework/win_util.h"
#include "win/macros/macro_picker.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_context.h"
#include "win/shell/app_messages.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/spoken_names.h"
#include "win/shell/win_dialogs.h"

namespace tarn::win {

namespace L = tarn::layout::button_page;

CButtonDlg::CButtonDlg(PageServices& services)
    : CPageDlg(IDD_BUTTON_PAGE, kBackgroundPicture, IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_PRESSED, services.app.fonts),
      services_(services),
      core_(services.app.settings, services.app.language, services.app.keyboardLayout, services.macros,
            services.dialogs) {}

CButtonDlg::~CButtonDlg() {
  // The dialogs' hooks reach into this page: they go with it.
  services_.dialogHooks.comboKeyDialog = nullptr;
  services_.dialogHooks.macroPicker = nullptr;
}

BOOL CButtonDlg::OnInitDialog() {
  const SkinPictures& skin = Pictures();
  // Without the library (or with half of it) the labels still show; a click on one opens nothing, so they
  // do not look as if it would. Said once, like the missing key-hook library; the rest of the program works.
  const bool menuLoaded = menu_.Load(ToWide(services_.app.appDirectory));
  if (!menuLoaded) services_.notifications.ShowMessage(u"Load Flyout.dll failed", u"Warning", MessageButtons::Ok);
  for (int i = 0; i < 7; ++i) {
    CGDIBitmapBtn& label = labels_[std::size_t(i)];
    label.fonts = &services_.app.fonts;
    skin.MakeButton(label, L::kLabels[i], hwnd_);
    label.UseTextCaptions();
    if (!menuLoaded) ShowAsPlainLabel(label, L::kLabels[i], skin);
    ShowLabel(i);
    Commands().Add(label, [this, i] { ShowFunctionMenu(i); });
    // A reader hears which of the mouse's controls the label is for, then its function.
    static constexpr const char* kControlNames[7] = {"str_control_left", "str_control_right", "str_control_wheel",
                                                     "str_control_back", "str_control_forward",
                                                     "str_control_wheel_up", "str_control_wheel_down"};
    static constexpr std::u16string_view kEnglish[7] = {u"Left button", u"Right button", u"Wheel button",
                                                        u"Back button", u"Forward button", u"Wheel up", u"Wheel down"};
    DescribeButton(label, ButtonRole::Push,
                   [control = Spoken(services_.app.language, kControlNames[i], kEnglish[i]), &label] {
                     return control() + L": " + label.Caption();
                   });
  }
  for (int i = 0; i < 7; ++i) {
    CGDIBitmapBtn& spot = hotSpots_[std::size_t(i)];
    skin.MakeButton(spot, L::kHotSpots[i], hwnd_);
    // Lit (checked) while its label is under the cursor.
    spot.checkMode = true;
    spot.clickToggles = true;
    // Its label says all it stands for.
    DescribeButton(spot, ButtonRole::Picture, {});
  }

  services_.dialogHooks.comboKeyDialog = [this]() {
    return RunComboKeyDialog(DialogOwner(), services_.app.language, services_.app.fonts, services_.app.hooks,
                             services_.app.keyboardLayout);
  };
  services_.dialogHooks.macroPicker = [this](std::uint32_t preselect) {
    return RunMacroPicker(DialogOwner(), services_.app.language, services_.app.fonts, services_.macros, preselect);
  };

  return TRUE;
}

void CButtonDlg::ShowAsPlainLabel(CGDIBitmapBtn& label, const layout::Rect& rect, const SkinPictures& skin) {
  // Neither hover nor pressed look: the label only shows the control's function.
  label.SetPictures(skin.normalId, skin.normalId, skin.normalId, skin.normalId, rect.left, rect.top, skin.normalId);
  label.hoverEnabled = false;
  label.captionHover = label.captionPressed = label.captionNormal;
}

void CButtonDlg::OnSeenChanged(bool seen) {
  // The hover link only matters to a page that can be seen: it costs nothing while the page or the window
  // is hidden (the tray), and starts again with its period when both show.
  if (seen) {
    HoverMayHaveChanged();
  } else {
    StopHoverTimer();
  }
}

void CButtonDlg::HoverMayHaveChanged() {
  hoverDirty_ = true;
  // The timer keeps its period while the pointer moves and stops once a tick finds it resting: every
  // wake-up of an idle window costs (under Wine a round trip to the display server), and a resting
  // pointer changes nothing.
  if (Seen() && !hoverTimerRunning_ && GetSafeHwnd()) hoverTimerRunning_ = SetTimer(kHoverTimer, kHoverPeriod) != 0;
}

void CButtonDlg::StopHoverTimer() {
  if (hoverTimerRunning_ && GetSafeHwnd()) KillTimer(kHoverTimer);
  hoverTimerRunning_ = false;
}

HWND CButtonDlg::DialogOwner() const {
  // The whole main window waits while a parameter dialog runs, not only this page.
  HWND top = GetAncestor(hwnd_, GA_ROOT);
  return top ? top : hwnd_;
}

void CButtonDlg::ShowLabel(int control) {
  const std::wstring text = ToWide(services_.app.settings.model.buttons.at(std::size_t(control)).label);
  CGDIBitmapBtn& label = labels_.at(std::size_t(control));
  if (!label.GetSafeHwnd()) return;
  label.SetCaption(text);
  label.SetTooltip(text);
}

void CButtonDlg::RefreshFromModel() {
  for (int i = 0; i < 7; ++i) ShowLabel(i);
}

void CButtonDlg::ShowFunctionMenu(int control) {
  if (!menu_.Loaded()) return;
  const FunctionMenu menu = core_.OpenMenu(control);
  const Bytes items = EncodeMenuItems(menu.items);
  std::array<std::wstring, 8> pictures;
  const auto paths = MenuSkinPaths(services_.app.appDirectory, Scale().percent);
  for (std::size_t k = 0; k < pictures.size(); ++k) pictures[k] = ToWide(paths[k]);
  menu_.Show(hwnd_, pictures, items, static_cast<int>(menu.items.size()), Scale(),
             ClickedByKeyboard() ? labels_.at(std::size_t(control)).GetSafeHwnd() : nullptr);
}

void CButtonDlg::OnFunctionChosen(WPARAM wParam, LPARAM lParam) {
  menu_.Close();
  if (const auto changed = core_.ApplyMenuChoice(LOWORD(wParam), LOWORD(lParam))) ShowLabel(*changed);
}

bool CButtonDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Any click on the page closes an open menu; a label then opens its own. A clicked hot spot lit itself:
  // the next tick puts it right.
  menu_.Close();
  HoverMayHaveChanged();
  Commands().Dispatch(lParam);
  return CPageDlg::OnCommand(wParam, lParam);
}

bool CButtonDlg::PreTranslateMessage(MSG* message) {
  // A label keeps the focus after a click: the keyboard must not open its menu again.
  if (IsSwallowedKey(*message)) return true;
  return CPageDlg::PreTranslateMessage(message);
}

void CButtonDlg::AppendFocusStops(FocusStops& stops) {
  for (CGDIBitmapBtn& label : labels_) stops.push_back({label});
}

void CButtonDlg::HoverTick() {
  // Reading the cursor is a round trip to the display server under Wine; five times a second for a
  // resting pointer is most of what an idle window would cost.
  if (!hoverDirty_) {
    StopHoverTimer();
    return;
  }
  hoverDirty_ = false;
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return;
  int under = -1;
  std::array<bool, 7> lit{};
  for (int i = 0; i < 7; ++i) {
    lit[std::size_t(i)] = hotSpots_[std::size_t(i)].IsChecked();
    RECT rect{};
    if (under < 0 && labels_[std::size_t(i)].GetSafeHwnd() && ::GetWindowRect(labels_[std::size_t(i)], &rect) &&
        PtInRect(&rect, cursor)) {
      under = i;
    }
  }
  const bool mainInFront = GetForegroundWindow() == GetParent();
  const std::array<bool, 7> next = ButtonPage::HoverLink(lit, under, mainInFront);
  for (std::size_t i = 0; i < next.size(); ++i) hotSpots_[i].SetChecked(next[i]);
}

LRESULT CButtonDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFunctionChosenMessage:
      OnFunctionChosen(wParam, lParam);
      break;
    case WM_TIMER:
      if (wParam == kHoverTimer) {
        HoverTick();
        return 0;  // nothing for the dialog's default to do
      }
      break;
    case WM_MOUSEMOVE:
      // The page's own moves, and those its labels and hot spots pass on (they hold the capture while
      // the cursor is over them, so the move that leaves one comes here too).
      HoverMayHaveChanged();
      break;
    case WM_LBUTTONDOWN:
      menu_.Close();
      break;
    case WM_DESTROY:
      StopHoverTimer();
      menu_.Close();
      break;
    default:
      break;
  }
  return CPageDlg::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
