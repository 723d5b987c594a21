// The main window's life in the tray: the icon and its menu, hiding and restoring, the mouse coming and
// going, and quitting.

#include "win/app/main_window.h"

#include <dbt.h>

#include "core/app/start_options.h"
#include "core/device/device_presence.h"
#include "core/i18n/language_choice.h"
#include "core/i18n/language_table.h"
#include "core/settings/language_setting.h"
#include "win/app/mouse_arrival.h"
#include "win/controls/xp_menu.h"
#include "win/framework/font_set.h"
#include "win/platform/win_files.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_messages.h"

namespace tarn::win {

void CHalmMouseDlg::CreateTrayIcon() {
  // The start at logon comes up quietly; a start by the user says it is running.
  tray_.Create(hwnd_, kTrayMessage, trayIcon_ ? trayIcon_.Get() : smallIcon_.Get(), context_.language.Text("str_program_title"),
               StartsHidden() ? TrayIcon::Balloon::Quiet : TrayIcon::Balloon::Show);
}

void CHalmMouseDlg::AllowExternalMessages() {
  // A second copy (started by the user while this one runs from the logon task) and outside tools reach
  // this window across the rights of their processes too.
  for (UINT message : {kExternalHideMessage, kExternalShowMessage}) {
    ChangeWindowMessageFilterEx(hwnd_, message, MSGFLT_ALLOW, nullptr);
  }
}

void CHalmMouseDlg::RemoveTrayIcon() { tray_.Remove(); }

LRESULT CHalmMouseDlg::OnTrayMessage(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    RestoreMainWindow();
  } else if (mouseMessage == WM_RBUTTONUP) {
    OpenTrayMenu();
  }
  return 1;
}

void CHalmMouseDlg::OpenTrayMenu() {
  CXPMenu menu;
  menu.fonts = &context_.fonts;
  const layout::Scale scale = ScaleOf(hwnd_);
  menu.scale = scale;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendItem(kTrayConfigCommand, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG, Text(context_.language, "str_config"));
  menu.AppendItem(kTrayExportCommand, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG,
                  ToWide(TransferText(context_.language, "str_export_profile")));
  menu.AppendItem(kTrayImportCommand, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG,
                  ToWide(TransferText(context_.language, "str_import_profile")));
  // Each shipped language by its own name; the one in use is checked.
  CXPMenu languageMenu;
  languageMenu.fonts = &context_.fonts;
  languageMenu.scale = scale;
  languages_ = FindLanguages(context_.files, codePages_, context_.appDirectory);
  // A name in another script is drawn in a face that has its letters (the program's face may lack them).
  std::vector<FontSet> nameFonts;
  nameFonts.reserve(languages_.size());
  if (languages_.size() > 1 && languageMenu.CreatePopupMenu()) {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
      const LanguageEntry& entry = languages_[i];
      const std::wstring name = ToWide(entry.name);
      HFONT font = nullptr;
      if (!MissingGlyphs(context_.fonts.Get(TextKind::Menu, scale.Dpi()), name).empty()) {
        nameFonts.emplace_back(
            ChooseFontFace({ToWide(entry.font), ToWide(entry.fallbackFont), context_.fonts.Face()}, name));
        font = nameFonts.back().Get(TextKind::Menu, scale.Dpi());
      }
      languageMenu.AppendItem(kTrayLanguageCommand + UINT(i), 0, 0, name,
                              entry.tag == context_.language.Language().tag, font);
    }
    menu.AppendSubMenu(languageMenu, IDI_TRAY_CONFIG, IDI_TRAY_CONFIG,
                       ToWide(context_.language.TextOr("str_language", u"Language")));
  }
  menu.AppendItem(kTrayExitCommand, IDI_TRAY_EXIT, IDI_TRAY_EXIT, Text(context_.language, "str_exit"));
  POINT cursor{};
  GetCursorPos(&cursor);
  const UINT chosen = menu.TrackPopupMenu(cursor.x, cursor.y, hwnd_);
  if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

void CHalmMouseDlg::ExportProfile() {
  // As with Exit, nothing while a box, chooser or page dialog is open: it may be changing the Profile.
  if (ModalOpen()) return;
  // The Profile as the window shows it, with the name being typed.
  session_.Transfer().ExportProfile(FromWide(nameEdit_.GetWindowText()));
}

void CHalmMouseDlg::ImportProfile() {
  if (ModalOpen() || !session_.Transfer().ImportProfile()) return;
  // The import is an edit of the current Profile: the pages show it, Apply writes it.
  bar_.ShowLoadedProfiles();
  if (macroPage_) macroPage_->ReloadMacros();
}

void CHalmMouseDlg::ChooseLanguage(std::size_t index) {
  // As with Exit: a box, chooser or page dialog may be changing the Profile.
  if (ModalOpen() || index >= languages_.size()) return;
  const LanguageEntry chosen = languages_[index];
  if (chosen.tag == context_.language.Language().tag) return;
  if (!InstallLanguage(context_.files, context_.appDirectory, chosen.tag)) {
    session_.Dialogs().ShowInfoBox(
        context_.language.TextOr("str_language_failed", u"The language could not be changed."), InfoBoxMode::OkOnly);
    return;
  }
  RememberLanguage(context_.registry, chosen.tag);
  // The program reads its texts once, at start: it starts again, on the same page with the same Profile,
  // once this copy has ended (the new copy waits for it), shown or in the tray as this one is.
  StartOptions restart;
  restart.restartAfter = GetCurrentProcessId();
  restart.page = static_cast<int>(page_);
  restart.profile = bar_.View().currentProfileIndex + 1;
  restart.tray = ::IsWindowVisible(hwnd_) == FALSE;
  std::wstring command = L"\"" + ToWide(ExecutablePath()) + L"\" " + ToWide(RestartSwitches(restart));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // The new language shows at the next start.
    return;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  QuitProgram();
}

bool CHalmMouseDlg::MousePresent() { return IsMousePresent(context_.device.presence, kMouseHardwareId); }

void CHalmMouseDlg::RestoreMainWindow() {
  if (!MousePresent()) return;
  const std::uint64_t start = context_.clock.Microseconds();
  DecodeAheadForReopen();
  RefreshFromModel();
  ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
  const bool minimised = IsIconic(hwnd_) != FALSE;
  ShowWindow(SW_HIDE);
  Sleep(1);
  // Always back where it started, wherever the user had moved it.
  if (savedPlacement_.length != 0) {
    SetWindowPlacement(hwnd_, &savedPlacement_);
    // Wine (without a window manager) brings a minimised window back where it was minimised; placing it once
    // more, no longer minimised, puts it where it started. On Windows the second placement changes nothing.
    if (minimised) SetWindowPlacement(hwnd_, &savedPlacement_);
  }
  ShowWindow(SW_SHOW);
  SetForegroundWindow(hwnd_);
  FinishReopen(start);
}

void CHalmMouseDlg::DecodeAheadForReopen() {
  // The copy in the tray holds no picture: the page's background (made first, when the window shows) and the
  // window's are decoded on a second thread while this one makes the window ready.
  if (!prefetch_ || !waitingInTray_ || !apply_.GetSafeHwnd()) return;
  prefetch_->Start({PageBackground(page_), IDB_MAIN_NORMAL}, ScaleOf(hwnd_).percent);
  if (prefetch_->Started()) AfterNextPaint();
}

void CHalmMouseDlg::FinishReopen(std::uint64_t start) {
  // As when it first opened: the control that had the focus went with its page.
  StartOnFirstStop();
  if (!context_.device.reopenMeasured) return;
  // Painted now rather than when the queue empties, so the time is the time to a painted window.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  context_.device.reopenMeasured(std::uint32_t((context_.clock.Microseconds() - start) / 1000));
}

void CHalmMouseDlg::OnExternalShow() {
  if (!MousePresent()) return;
  const std::uint64_t start = context_.clock.Microseconds();
  DecodeAheadForReopen();
  RefreshFromModel();
  if (macroPage_) macroPage_->StopRecording();
  ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
  ShowWindow(SW_HIDE);
  Sleep(1);
  if (savedPlacement_.length != 0) SetWindowPlacement(hwnd_, &savedPlacement_);
  ShowWindow(SW_SHOW);
  FinishReopen(start);
}

void CHalmMouseDlg::RegisterDeviceNotifications() {
  deviceNotification_ = RegisterUsbInterfaceNotifications(hwnd_);
  if (context_.device.deviceWindowRegistered) context_.device.deviceWindowRegistered(hwnd_);
}

void CHalmMouseDlg::OnDeviceChange(WPARAM event, LPARAM data) {
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
  if (!NamesTheMouse(data)) return;

  if (event == DBT_DEVICEARRIVAL) {
    if (!linkStarted_) return;
    if (!session_.DeviceArrived() && !retryRunning_) {
      SetTimer(kDriverRetryTimer, kDriverRetryPeriod);
      retryRunning_ = true;
    }
  } else {
    CloseAllPopups();
    ShowWindow(SW_HIDE);
  }
}

void CHalmMouseDlg::OnDriverRetry() {
  if (session_.RetryDriver()) {
    KillTimer(kDriverRetryTimer);
    retryRunning_ = false;
  }
}

void CHalmMouseDlg::FollowDriverWatch(bool windowShown) {
  // Hidden, the window waits for the device arrival instead: no timer wakes the processor in the tray.
  const bool wanted = windowShown && linkStarted_ && !session_.Channel().IsOpen() && MousePresent();
  FollowTimer(kDriverWatchTimer, kDriverWatchPeriod, wanted, driverWatchRunning_);
}

void CHalmMouseDlg::CloseAllPopups() {
  // The function menu has no title to be found by, and would outlive a hidden window.
  if (buttonPage_) buttonPage_->CloseFunctionMenu();
  for (const wchar_t* title : kPopupTitles) {
    if (HWND popup = FindWindowW(nullptr, title)) ::PostMessageW(popup, WM_CLOSE, 0, 0);
  }
}

bool CHalmMouseDlg::QuitProgram() {
  if (ModalOpen()) return false;
  CloseAllPopups();
  session_.Channel().CloseDriver();
  DestroyPages();
  KillTimer(kAutoSwitchTimer);
  autoSwitchTimerRunning_ = false;
  if (retryRunning_) KillTimer(kDriverRetryTimer);
  FollowDriverWatch(false);
  RemoveTrayIcon();
  WakeOn(nullptr, 0);
  quitRequest_.reset();
  if (deviceNotification_) {
    UnregisterDeviceNotification(deviceNotification_);
    deviceNotification_ = nullptr;
  }
  EndDialog(IDCANCEL);
  return true;
}

}  // namespace tarn::win
