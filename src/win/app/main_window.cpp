#include "win/app/main_window.h"

#include <utility>

#include "core/app/device_events.h"
#include "core/app/version_text.h"
#include "core/i18n/language_table.h"
#include "core/layout/main_window.h"
#include "win/framework/accessible.h"
#include "win/framework/key_navigation.h"
#include "win/framework/win_util.h"
#include "win/platform/thread_stack.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_messages.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace M = layout::main_window;

namespace {

constexpr int kNameEditId = 1000;
// The build's one version number (CMake's project version).
constexpr std::u16string_view kProgramVersion = u"" TARN_VERSION;

}  // namespace

CHalmMouseDlg::CHalmMouseDlg(AppContext& context)
    : CSkinnedDialog(IDD_MAIN),
      context_(context),
      progress_(nullptr, context.language, context.fonts, ToWide(context.appDirectory)),
      dialogs_(nullptr, context.language, context.fonts),
      session_(SessionPorts{context.registry, context.files, context.notifications, dialogs_, context.device.driver,
                            context.device.semaphores, context.hidLibrary, context.device.presence, context.clock,
                            context.pointer, context.foreground, context.keyboardLayout, context.debug, &progress_,
                            context.writeLock},
               context.settings, context.language, context.appDirectory),
      bar_(session_.Bar()),
      pageServices_{context, session_.Macros(), session_.Dialogs(), session_.Notifications(), dialogs_,
                    [this] { RefreshMacroNames(); }} {
  bar_.OnRefresh([this] {
    if (nameEdit_.GetSafeHwnd()) nameEdit_.SetWindowText(ToWide(bar_.View().nameEdit));
    SyncProfileBar();
    for (CPageDlg* page : {static_cast<CPageDlg*>(buttonPage_.get()), static_cast<CPageDlg*>(performancePage_.get()),
                           static_cast<CPageDlg*>(lightingPage_.get())}) {
      if (page) page->RefreshFromModel();
    }
  });
  session_.Notices().OnUnasked([this](const std::u16string& text) { TellUnasked(text); });
  // A chooser is about to run its own loop: the box it belongs to shows its new state first.
  bar_.OnViewChanged([this] {
    SyncProfileBar();
    autoSwitch_.UpdateWindow();
  });
}

CHalmMouseDlg::~CHalmMouseDlg() = default;

CPageDlg* CHalmMouseDlg::Page(PageId page) const {
  switch (page) {
    case PageId::Buttons: return buttonPage_.get();
    case PageId::Performance: return performancePage_.get();
    case PageId::Lighting: return lightingPage_.get();
    case PageId::Macros: return macroPage_.get();
  }
  return nullptr;
}

BOOL CHalmMouseDlg::OnInitDialog() {
  LoadIcons();
  SetWindowText(kMainWindowTitle);

  progress_.SetParent(hwnd_);
  dialogs_.SetOwner(hwnd_);
  quitRequest_ = std::make_unique<QuitRequest>(kQuitRequestName);
  // Waited on by the window's own loop: no thread-pool thread waits for it (under Wine each costs a megabyte).
  WakeOn(quitRequest_->Event(), kQuitRequestMessage);
  context_.notifications.SetOwner(hwnd_);
  context_.pointer.SetNotifyWindow(hwnd_);

  // Without the HID library the window stays bare: no controls, tray icon or timers.
  if (!usb_.StartDriverLink(session_, hwnd_)) {
    if (prefetch_) prefetch_->End();
    return TRUE;
  }
  linkStarted_ = true;
  const bool driverOpened = session_.OpenDevice();

  // Laid out at the scale of the monitor it opens on, centred there.
  const layout::Size size = ChooseScale(WindowDpi(hwnd_), GetWindowRect())(M::kSize);
  CentreWindow(hwnd_, SIZE{size.width, size.height});
  if (startPage_ >= 1 && startPage_ <= 4) page_ = static_cast<PageId>(startPage_);
  // Started into the tray, the window makes no page until it is opened.
  waitingInTray_ = StartsHidden();
  CreateControls();
  session_.LoadSettings();
  // Started for the user, the window shows first and the tray icon comes after its first paint: the
  // taskbar's answer (a cross-process message, with the balloon) is no part of the wait for the window.
  AllowExternalMessages();
  trayIconWaits_ = !StartsHidden();
  if (trayIconWaits_) {
    AfterNextPaint();
  } else {
    CreateTrayIcon();
  }
  bar_.ShowLoadedProfiles();
  // Restarted for a change of language: the Profile the user had selected (not necessarily saved).
  if (startProfile_ >= 1 && startProfile_ <= 5 && startProfile_ - 1 != bar_.View().currentProfileIndex)
    bar_.TabClicked(startProfile_ - 1);
  RefreshFromModel();
  FollowAutoSwitchBindings();
  RegisterDeviceNotifications();

  // The modal loop shows the window once start-up is done: centred, and without a taskbar button until
  // the user restores it from the tray.
  savedPlacement_.length = sizeof(savedPlacement_);
  GetWindowPlacement(hwnd_, &savedPlacement_);
  ShowWindow(SW_HIDE);
  ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  SyncProfileBar();
  // Started into the tray: nothing shows until the user opens the window, so no picture is held.
  if (StartsHidden()) FollowVisibility(false);
  // A driver that is not installed, or that Windows blocks, is told once the start is done: in a box over
  // the window, or from the tray icon when started hidden.
  if (!driverOpened && session_.DriverMissing()) PostMessage(kDriverNoticeMessage, StartsHidden() ? 1 : 0, 0);
  return TRUE;
}

namespace {

// The scale of `monitor`; where the window would not fit its work area at that scale (a small laptop
// screen at a large scale), the largest picture scale at which it does.
layout::Scale FittingScaleOn(HMONITOR monitor, int dpi) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  layout::Size room{M::kSize.width, M::kSize.height};
  if (GetMonitorInfoW(monitor, &info)) {
    room = layout::Size{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
  }
  return layout::FittingScale(dpi, M::kSize, room);
}

}  // namespace

int CHalmMouseDlg::PageBackground(PageId page) {
  switch (page) {
    case PageId::Buttons: return CButtonDlg::kBackgroundPicture;
    case PageId::Performance: return CADVDlg::kBackgroundPicture;
    case PageId::Lighting: return CLedSetDlg::kBackgroundPicture;
    case PageId::Macros: return CMacroDlg::kBackgroundPicture;
  }
  return 0;
}

layout::Scale CHalmMouseDlg::ChooseScale(int dpi, const RECT& area) {
  const layout::Scale scale = FittingScaleOn(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), dpi);
  SetScale(scale);
  return scale;
}

std::vector<int> CHalmMouseDlg::FirstPictures(int page) {
  const PageId first = page >= 1 && page <= 4 ? static_cast<PageId>(page) : PageId::Buttons;
  // The background, the pressed look (the checked tabs show it), then the page's background.
  return {IDB_MAIN_NORMAL, IDB_MAIN_PRESSED, PageBackground(first)};
}

layout::Scale CHalmMouseDlg::LikelyScale() {
  // A window without a place of its own opens on the main monitor.
  return FittingScaleOn(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), static_cast<int>(PrimaryMonitorDpi()));
}

void CHalmMouseDlg::LoadIcons() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const UINT dpi = static_cast<UINT>(WindowDpi(hwnd_));
  auto load = [instance](int width, int height) {
    return Icon(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, width, height, 0)));
  };
  // The icon resource has a frame for each of these sizes (16 to 48 and 256): none is stretched.
  icon_ = load(GetSystemMetricsForDpi(SM_CXICON, dpi), GetSystemMetricsForDpi(SM_CYICON, dpi));
  smallIcon_ = load(GetSystemMetricsForDpi(SM_CXSMICON, dpi), GetSystemMetricsForDpi(SM_CYSMICON, dpi));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
  // The notification area is drawn at the main monitor's scale, wherever the window is.
  const UINT trayDpi = PrimaryMonitorDpi();
  trayIcon_ = load(GetSystemMetricsForDpi(SM_CXSMICON, trayDpi), GetSystemMetricsForDpi(SM_CYSMICON, trayDpi));
  tray_.SetIcon(trayIcon_ ? trayIcon_.Get() : smallIcon_.Get());
}

void CHalmMouseDlg::OnDpiChanged(int dpi, const RECT& suggested) {
  LoadIcons();
  const layout::Scale old = ScaleOf(hwnd_);
  const layout::Scale scale = ChooseScale(dpi, suggested);
  if (!linkStarted_ || scale == old) {
    // The same pictures fit: only the place Windows suggests.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Everything made for the old scale goes (pictures, fonts, regions, controls); the window is made again
  // as at the start, on the same page and Profile, and shows the model as it is.
  if (macroPage_) macroPage_->StopRecording();
  DestroyControls();
  skin_.UseScale(scale);
  context_.fonts.ReleaseDpi(old.Dpi());
  const layout::Size size = scale(M::kSize);
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
  CreateControls();
  RefreshFromModel();
  SyncProfileBar();
  // The new pages learn whether they can be seen, as at a start.
  FollowVisibility(::IsWindowVisible(hwnd_) && !IsIconic(hwnd_));
  // As when it first opened: the control that had the focus is gone, made again at the new scale.
  StartOnFirstStop();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CHalmMouseDlg::DestroyControls() {
  commands_.Clear();
  DestroyPages();
  for (CWnd* control : std::initializer_list<CWnd*>{&minimise_, &close_, &autoSwitch_, &program_, &apply_, &reset_,
                                                    &nameEdit_}) {
    control->DestroyWindow();
  }
  for (CWnd& tab : pageTabs_) tab.DestroyWindow();
  for (CWnd& tab : profileTabs_) tab.DestroyWindow();
}

void CHalmMouseDlg::CreateSkinButton(CGDIBitmapBtn& button, const layout::Rect& rect, bool programLook) {
  button.fonts = &context_.fonts;
  button.Create(ScaledRect(hwnd_, rect), hwnd_);
  // Every look cut from the window's pictures, the normal one too: the window keeps only the background
  // around its pages once they are cut (no look is a view of it).
  if (programLook) {
    button.SetPictures(IDB_MAIN_PRESSED, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, IDB_MAIN_PRESSED, rect.left, rect.top, 0,
                       {skin_.HoverLater()});
  } else {
    button.SetPictures(IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, IDB_MAIN_NORMAL, rect.left, rect.top, 0,
                       {skin_.HoverLater()});
  }
}

void CHalmMouseDlg::CreateControls() {
  const LanguageTable& language = context_.language;
  const layout::Scale scale = ScaleOf(hwnd_);
  skin_.UseScale(scale);
  // The hover looks wait for the first paint; the page tabs and the Profile tabs show checked in it.
  skin_.HoldForFirstPaint();
  editBrush_ = Brush(CreateSolidBrush(ToColorRef(palette::kNameField)));

  CreateSkinButton(minimise_, M::kMinimise, false);
  CreateSkinButton(close_, M::kClose, false);
  CreateSkinButton(autoSwitch_, M::kAutoSwitchBox, false);
  autoSwitch_.SetTooltip(Text(language, "str_autopath"));
  autoSwitch_.checkMode = true;
  CreateSkinButton(program_, M::kProgramButton, true);
  CreateSkinButton(apply_, M::kApply, false);
  apply_.SetCaption(Text(language, "str_apply"));
  apply_.SetTooltip(Text(language, "str_apply"));
  CreateSkinButton(reset_, M::kReset, false);
  reset_.SetCaption(Text(language, "str_reset"));
  reset_.SetTooltip(Text(language, "str_reset"));
  for (CGDIBitmapBtn* button : {&program_, &apply_, &reset_}) button->UseTextCaptions();
  const char* tabTips[4] = {"str_mouse_page", "str_performance_page", "str_led_page", "str_macro_page"};
  for (int i = 0; i < 4; ++i) {
    CreateSkinButton(pageTabs_[i], M::kPageTabs[i], false);
    pageTabs_[i].SetTooltip(Text(language, tabTips[i]));
    pageTabs_[i].checkMode = true;
  }

  const char* profileNames[5] = {"str_profile1", "str_profile2", "str_profile3", "str_profile4", "str_profile5"};
  for (int i = 0; i < 5; ++i) {
    Region outline = PolygonRegion(M::kProfileTabs[i].points, M::kProfileTabs[i].count, scale);
    CIrrButton& tab = profileTabs_[i];
    tab.fonts = &context_.fonts;
    tab.Create(Text(language, profileNames[i]), outline.Get(), hwnd_, skin_.hoverLeft);
    tab.SetTooltip(Text(language, profileNames[i]));
    tab.tabMode = true;
    tab.UseTextCaptions();
  }

  nameEdit_.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, ScaledRect(hwnd_, M::kNameEdit), hwnd_,
                   kNameEditId);
  nameEdit_.SendMessage(EM_LIMITTEXT, kNameEditLimit);
  nameEdit_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(context_.fonts.Get(TextKind::Field, scale.Dpi())), TRUE);

  DescribeControls();
  FillCommandTable();
  // The profile tabs have cut their looks; the page shown makes its own from its own pictures.
  if (skin_.LooksLeft()) AfterNextPaint();
  skin_.ReleaseLooks();
  // Only the page shown is made; the others when first shown.
  ShowPage(page_);
}

CPageDlg* CHalmMouseDlg::EnsurePage(PageId id) {
  if (CPageDlg* page = Page(id)) return page;
  CPageDlg* page = nullptr;
  switch (id) {
    case PageId::Buttons: page = (buttonPage_ = MakeWindow<CButtonDlg>(pageServices_)).get(); break;
    case PageId::Performance: page = (performancePage_ = MakeWindow<CADVDlg>(pageServices_)).get(); break;
    case PageId::Lighting: page = (lightingPage_ = MakeWindow<CLedSetDlg>(pageServices_)).get(); break;
    case PageId::Macros: page = (macroPage_ = MakeWindow<CMacroDlg>(pageServices_)).get(); break;
  }
  if (!page) return nullptr;
  // The page is about to show: it keeps the background it decoded while it made its controls, unless the
  // window is minimised.
  page->TellWindowShown(!IsIconic(hwnd_));
  // The macro page reaches down over the profile bar: there it shows the window's own look and labels.
  const layout::Scale scale = ScaleOf(hwnd_);
  const auto paintParent = [this, scale](HDC dc) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, scale(M::kPageArea.bottom), scale(M::kMacroPageArea.right), scale(M::kMacroPageArea.bottom));
    DoPaint(dc);
    RestoreDC(dc, saved);
  };
  // A dialog made puts the focus on its first control: the page tab the keys are on keeps it.
  const HWND focus = GetFocus();
  page->CreatePage(hwnd_, id == PageId::Macros ? M::kMacroPageArea : M::kPageArea, paintParent,
                   [this](HDC dc) { skin_.DrawBackground(dc); });
  if (focus && ::IsWindow(focus) && GetFocus() != focus) ::SetFocus(focus);
  // A page made late shows the model as it is now.
  page->RefreshFromModel();
  return page;
}

void CHalmMouseDlg::DestroyPages() {
  // Each page's window goes before its object (WindowPtr), so its own clean-up runs (its hooks into the
  // services, its views of the window's pictures).
  buttonPage_.reset();
  performancePage_.reset();
  lightingPage_.reset();
  macroPage_.reset();
}

void CHalmMouseDlg::DescribeControls() {
  const LanguageTable& language = context_.language;
  const char* tabNames[4] = {"str_mouse_page", "str_performance_page", "str_led_page", "str_macro_page"};
  for (int i = 0; i < 4; ++i) DescribeButton(pageTabs_[i], ButtonRole::PageTab, Spoken(language, tabNames[i]));
  const char* profileNames[5] = {"str_profile1", "str_profile2", "str_profile3", "str_profile4", "str_profile5"};
  for (int i = 0; i < 5; ++i) {
    DescribeButton(profileTabs_[i], ButtonRole::PageTab, Spoken(language, profileNames[i]),
                   Spoken(language, "str_profile_title"));
  }
  DescribeField(nameEdit_, Spoken(language, "str_proname"));
  DescribeButton(autoSwitch_, ButtonRole::CheckBox, Spoken(language, "str_autopath"),
                 Spoken(language, "str_autoswitch"));
  // The program the Profile switches with, as the button shows it.
  DescribeButton(program_, ButtonRole::Push, [this] { return program_.Caption(); }, Spoken(language, "str_autopath"));
  DescribeButton(reset_, ButtonRole::Push, Spoken(language, "str_reset"));
  DescribeButton(apply_, ButtonRole::Push, Spoken(language, "str_apply"));
  DescribeButton(minimise_, ButtonRole::Push, Spoken(language, "str_minimise", u"Minimise"));
  DescribeButton(close_, ButtonRole::Push, Spoken(language, "str_close"));
}

void CHalmMouseDlg::AppendFocusStops(FocusStops& stops) {
  if (!apply_.GetSafeHwnd()) return;
  // A recording takes every key, Tab, Space and Enter too: it ends by the pointer on Stop.
  if (CPageDlg* page = Page(page_); page && page->KeysAreInput()) return;
  for (CGDIBitmapBtn& tab : pageTabs_)
    stops.push_back({.window = tab, .group = 1, .current = tab.IsChecked(), .oneChoice = true});
  if (CPageDlg* page = Page(page_); page && page->GetSafeHwnd()) page->AppendFocusStops(stops);
  for (CIrrButton& tab : profileTabs_)
    stops.push_back({.window = tab, .group = 2, .current = tab.IsChecked(), .oneChoice = true});
  for (HWND control : {nameEdit_.GetSafeHwnd(), autoSwitch_.GetSafeHwnd(), program_.GetSafeHwnd(),
                       reset_.GetSafeHwnd(), apply_.GetSafeHwnd(), minimise_.GetSafeHwnd(), close_.GetSafeHwnd()}) {
    stops.push_back({control});
  }
}

void CHalmMouseDlg::FillCommandTable() {
  commands_.Add(close_, [this] {
    ShowWindow(SW_HIDE);
    if (macroPage_) macroPage_->StopRecording();
  });
  commands_.Add(minimise_, [this] {
    ShowWindow(SW_MINIMIZE);
    if (macroPage_) macroPage_->StopRecording();
  });
  commands_.Add(pageTabs_[0], [this] {
    RefreshMacroNames();
    ShowPage(PageId::Buttons);
  });
  commands_.Add(pageTabs_[1], [this] { ShowPage(PageId::Performance); });
  commands_.Add(pageTabs_[2], [this] { ShowPage(PageId::Lighting); });
  commands_.Add(pageTabs_[3], [this] { ShowPage(PageId::Macros); });
  commands_.Add(reset_, [this] { Reset(); });
  commands_.Add(apply_, [this] { Apply(); });
  commands_.Add(autoSwitch_, [this] {
    bar_.AutoSwitchBoxClicked();
    SyncProfileBar();
  });
  commands_.Add(program_, [this] {
    bar_.ProgramButtonClicked();
    SyncProfileBar();
  });
  for (int i = 0; i < 5; ++i) {
    commands_.Add(profileTabs_[std::size_t(i)], [this, i] {
      bar_.TabClicked(i);
      SyncProfileBar();
    });
  }
}

void CHalmMouseDlg::ShowPage(PageId page) {
  page_ = page;
  for (int i = 0; i < 4; ++i) pageTabs_[i].SetChecked(i + 1 == static_cast<int>(page));
  if (!waitingInTray_ && !EnsurePage(page) && !skin_.around.empty()) {
    // No page could be made to cover the middle: the window shows its whole background there.
    skin_.HoldWholeBackground();
    Invalidate();
  }
  for (PageId other : {PageId::Buttons, PageId::Performance, PageId::Lighting, PageId::Macros}) {
    if (CPageDlg* window = Page(other)) window->ShowWindow(other == page ? SW_SHOW : SW_HIDE);
  }
  // The macro page edits macros, not the Profile: the profile bar rests while it shows.
  SetProfileBarEnabled(page != PageId::Macros);
  if (macroPage_) macroPage_->StopRecording();
}

void CHalmMouseDlg::KeepBackgroundAroundPage() {
  // Not before every look is cut from the whole picture, and only while a page covers the hole.
  const CPageDlg* page = Page(page_);
  if (!linkStarted_ || skin_.LooksLeft() || !page || !page->GetSafeHwnd()) return;
  skin_.KeepBackgroundAround();
}

void CHalmMouseDlg::FollowVisibility(bool windowShown) {
  FollowDriverWatch(windowShown);
  if (windowShown) {
    skin_.HoldBackground();
    KeepBackgroundAroundPage();
  } else {
    skin_.Release();
  }
  for (PageId id : {PageId::Buttons, PageId::Performance, PageId::Lighting, PageId::Macros}) {
    CPageDlg* page = Page(id);
    if (!page || !page->GetSafeHwnd()) continue;
    // A page keeps its own visible style while the window is hidden.
    const bool pageShown = (GetWindowLongW(page->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    page->FollowVisibility(pageShown, windowShown);
  }
}

void CHalmMouseDlg::FollowTray(bool hidden) {
  waitingInTray_ = hidden;
  if (!linkStarted_ || !apply_.GetSafeHwnd()) return;
  if (hidden) {
    // Not at once: the hide may come from inside a page's own handler.
    SetTimer(kLetPagesGoTimer, 0);
  } else {
    KillTimer(kLetPagesGoTimer);
    // Reopened: the page it shows is made again before the window shows.
    ShowPage(page_);
  }
}

void CHalmMouseDlg::LetPagesGo() {
  // A box or dialog of a page may still run its own loop over the hidden window: tried again later.
  if (ModalOpen()) {
    SetTimer(kLetPagesGoTimer, kLetPagesGoPeriod);
    return;
  }
  KillTimer(kLetPagesGoTimer);
  if (!waitingInTray_ || ::IsWindowVisible(hwnd_)) return;
  DestroyPages();
  ReleaseOtherThreadsStacks();
}

void CHalmMouseDlg::SetProfileBarEnabled(bool enabled) {
  program_.EnableWindow(enabled);
  autoSwitch_.EnableWindow(enabled);
  for (CIrrButton& tab : profileTabs_) tab.EnableWindow(enabled);
  apply_.EnableWindow(enabled);
  reset_.EnableWindow(enabled);
  nameEdit_.EnableWindow(enabled);
}

void CHalmMouseDlg::RefreshFromModel() { bar_.RefreshFromModel(); }

void CHalmMouseDlg::RefreshMacroNames() { bar_.RefreshMacroNames(); }

void CHalmMouseDlg::SyncProfileBar() {
  if (!linkStarted_ || !apply_.GetSafeHwnd()) return;
  const ProfileBarView& view = bar_.View();
  for (int i = 0; i < 5; ++i) profileTabs_[i].SetChecked(view.tabsChecked[i]);
  autoSwitch_.SetChecked(view.autoSwitchChecked);
  if (program_.Caption() != ToWide(view.programCaption)) program_.SetCaption(ToWide(view.programCaption));
  program_.ShowWindow(view.programButtonVisible ? SW_SHOW : SW_HIDE);
  FollowAutoSwitchBindings();
}

void CHalmMouseDlg::FollowAutoSwitchBindings() {
  // The timer runs while some Profile is bound to a program: without one no tick can switch, and its
  // wake-ups would be most of what the program costs while it waits in the tray. Every change of a
  // binding (box, program button, Reset, a Profile loaded or imported) ends in SyncProfileBar.
  FollowTimer(kAutoSwitchTimer, kAutoSwitchPeriod, bar_.AutoSwitchArmed(), autoSwitchTimerRunning_);
}

void CHalmMouseDlg::FollowTimer(UINT_PTR timer, UINT period, bool wanted, bool& running) {
  if (wanted == running) return;
  if (wanted) {
    running = SetTimer(timer, period) != 0;
  } else {
    KillTimer(timer);
    running = false;
  }
}

void CHalmMouseDlg::Apply() {
  // Timed here, with the performance counter (the tick count steps by 15.6 ms on Windows): from the click
  // to the progress dialog gone, and how much of that the write's fixed pauses were.
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const PauseTally& pauses = session_.Pauses();
  const std::uint64_t pausedBefore = pauses.Paused();
  bar_.Apply(FromWide(nameEdit_.GetWindowText()));
  QueryPerformanceCounter(&end);
  FollowDriverWatch(true);
  if (context_.device.applyMeasured && frequency.QuadPart > 0) {
    const auto elapsed = std::uint32_t((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    context_.device.applyMeasured(elapsed, std::uint32_t(pauses.Paused() - pausedBefore), progress_.LastCloseMs());
  }
}

void CHalmMouseDlg::Reset() {
  bar_.Reset();
  Invalidate();
  FollowDriverWatch(true);
}

void CHalmMouseDlg::TellUnasked(const std::u16string& text) {
  if (::IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) {
    session_.Dialogs().ShowInfoBox(text, InfoBoxMode::OkOnly);
  } else {
    tray_.ShowBalloon(context_.language.Text("str_program_title"), text);
  }
}

bool CHalmMouseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Typing in the name edit is not a command.
  if (nameEdit_.IsSender(lParam)) return false;
  if (buttonPage_) buttonPage_->CloseFunctionMenu();
  if (lParam == 0) {
    switch (LOWORD(wParam)) {
      case kTrayConfigCommand:
        RestoreMainWindow();
        return true;
      case kTrayExitCommand:
        QuitProgram();
        return true;
      case kTrayExportCommand:
        ExportProfile();
        return true;
      case kTrayImportCommand:
        ImportProfile();
        return true;
      default:
        if (LOWORD(wParam) >= kTrayLanguageCommand && LOWORD(wParam) < kTrayLanguageCommand + languages_.size()) {
          ChooseLanguage(LOWORD(wParam) - kTrayLanguageCommand);
          return true;
        }
        return CSkinnedDialog::OnCommand(wParam, lParam);
    }
  }
  commands_.Dispatch(lParam);
  return CSkinnedDialog::OnCommand(wParam, lParam);
}

bool CHalmMouseDlg::PreTranslateMessage(MSG* message) {
  if (IsSwallowedKey(*message) && (message->hwnd == hwnd_ || ::GetParent(message->hwnd) == hwnd_)) {
    return true;
  }
  return CSkinnedDialog::PreTranslateMessage(message);
}

void CHalmMouseDlg::DoPaint(HDC dc) {
  if (IsIconic(hwnd_)) {
    const RECT client = GetClientRect();
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_.Get());
    return;
  }
  skin_.DrawBackground(dc);
  const layout::Scale scale = ScaleOf(hwnd_);
  const TextPainter painter(dc, context_.fonts.Get(TextKind::Label, scale.Dpi()), ToColorRef(palette::kMainLabel), scale);
  const LanguageTable& language = context_.language;
  for (const layout::TextBox& label : M::kTexts) {
    // The version label says which version this is.
    const std::wstring text = std::string_view(label.key) == "str_soft_version"
                                  ? ToWide(VersionText(language.Text(label.key), kProgramVersion))
                                  : Text(language, label.key);
    painter.Draw(text, label.rect, AlignFormat(label.align) | kLabelFormat | DT_NOCLIP);
  }
}

void CHalmMouseDlg::OnPainted() {
  if (prefetch_) prefetch_->End();
  skin_.CutLooksLeft(hwnd_);
  KeepBackgroundAroundPage();
  if (std::exchange(trayIconWaits_, false)) CreateTrayIcon();
  // The threads started meanwhile by the system's libraries (the device notifications' listener) wait now.
  ReleaseOtherThreadsStacks();
}

HBRUSH CHalmMouseDlg::OnCtlColor(HDC dc, HWND control) {
  if (control != nameEdit_.GetSafeHwnd() || !editBrush_) return nullptr;
  SetTextColor(dc, ToColorRef(palette::kText));
  SetBkColor(dc, ToColorRef(palette::kNameField));
  return editBrush_.Get();
}

void CHalmMouseDlg::OnDeviceEvent(std::uint32_t eventWord) {
  PerformDeviceEvent(DecideDeviceEvent(eventWord, context_.settings.model), context_.shell, context_.appDirectory);
}

LRESULT CHalmMouseDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (tray_.HandleMessage(message, wParam)) return 0;
  switch (message) {
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(icon_.Get());
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DISPLAYCHANGE:
      // The main monitor's scale may have changed: the tray icon follows it.
      LoadIcons();
      break;
    case WM_LBUTTONDOWN:
      if (buttonPage_) buttonPage_->CloseFunctionMenu();
      StartWindowDrag(hwnd_, hwnd_, lParam);
      break;
    case WM_CTLCOLORBTN:
      // The shaped tabs leave the corners of their boxes alone: the skin behind them shows there.
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_CLOSE:
    case kQuitRequestMessage:
      QuitProgram();
      return 0;
    case WM_ACTIVATE:
      // Whether the window is in front decides which hot spot the button page lights.
      if (buttonPage_) buttonPage_->HoverMayHaveChanged();
      break;
    case WM_SHOWWINDOW:
      // Sent before the change; lParam 0 for ShowWindow itself (not an owner's minimising).
      if (lParam == 0) FollowTray(wParam == FALSE);
      FollowVisibility(wParam != FALSE && !IsIconic(hwnd_));
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED)
        FollowVisibility(wParam == SIZE_RESTORED && ::IsWindowVisible(hwnd_));
      break;
    case WM_TIMER:
      if (wParam == kAutoSwitchTimer) {
        // Most ticks find nothing to do: the window is touched only after a switch was tried.
        if (bar_.AutoSwitchTick()) SyncProfileBar();
        return 0;
      }
      if (wParam == kLetPagesGoTimer) {
        LetPagesGo();
        return 0;
      }
      if (wParam == kDriverRetryTimer) {
        OnDriverRetry();
        return 0;
      }
      if (wParam == kDriverWatchTimer) {
        session_.RetryDriver();
        FollowDriverWatch(true);
        return 0;
      }
      break;
    case kTrayMessage:
      return OnTrayMessage(lParam);
    case kExternalHideMessage:
      ShowWindow(SW_HIDE);
      return 1;
    case kExternalShowMessage:
      OnExternalShow();
      return 1;
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam, lParam);
      return TRUE;
    case kDeviceEventMessage:
      OnDeviceEvent(static_cast<std::uint32_t>(wParam));
      return 0;
    case kDriverNoticeMessage:
      // Posted from the start, before the modal loop showed the window: the box belongs over it.
      if (wParam == 0 && !::IsWindowVisible(hwnd_)) ShowWindow(SW_SHOWNORMAL);
      if (session_.DriverMissing()) session_.Notices().DriverMissingAtStart();
      FollowDriverWatch(::IsWindowVisible(hwnd_) && !IsIconic(hwnd_));
      return 0;
    default:
      break;
  }
  return CSkinnedDialog::WindowProc(message, wParam, lParam);
}

}  // namespace tarn::win
