#pragma once
// The program's main window: skin, page tabs, the four pages, the profile bar, the tray icon and the
// device link. Its decisions live in the core (ProfileBar, the settings writer, device events); this
// class shows them and touches Windows.

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <vector>

#include "core/app/session.h"
#include "core/i18n/language_choice.h"
#include "core/layout/main_window.h"
#include "win/app/device_link_window.h"
#include "win/app/single_instance.h"
#include "win/app/tray_icon.h"
#include "win/buttons/button_page.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/framework/command_table.h"
#include "win/framework/dialog.h"
#include "win/macros/macro_page.h"
#include "win/platform/win_code_pages.h"
#include "win/pages/lighting_page.h"
#include "win/pages/performance_page.h"
#include "win/res/resource.h"
#include "win/shell/app_context.h"
#include "win/shell/language_text.h"
#include "win/shell/progress_dialog.h"
#include "win/framework/picture_prefetch.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/skinned_dialog.h"
#include "win/shell/win_dialogs.h"

namespace tarn::win {

enum class PageId { Buttons = 1, Performance = 2, Lighting = 3, Macros = 4 };

class CHalmMouseDlg : public CSkinnedDialog {
 public:
  explicit CHalmMouseDlg(AppContext& context);
  ~CHalmMouseDlg() override;

  // The page and Profile (1 to 5) the window starts with, when the program restarts itself; before the
  // modal run.
  void StartOn(int page, int profile) {
    startPage_ = page;
    startProfile_ = profile;
  }
  // The pictures the window shows first when it starts on `page` (as StartOn takes it), in the order it
  // needs them, and the scale it will most likely open at (the main monitor's): what can be decoded while
  // the window is being made.
  static std::vector<int> FirstPictures(int page);
  static layout::Scale LikelyScale();
  // Where pictures are decoded ahead: started by the application for the first paint and by the window
  // for a reopen from the tray; ended once the window has painted (what it did not take is let go).
  void DecodeAheadWith(PicturePrefetch& prefetch) { prefetch_ = &prefetch; }
  void ShowPage(PageId page);
  void SetProfileBarEnabled(bool enabled);
  void RefreshFromModel();
  void RefreshMacroNames();
  void RestoreMainWindow();
  // False when a box, chooser or page dialog is open and the program keeps running.
  bool QuitProgram();
  void CloseAllPopups();

  // For tests and the tray: what the window shows.
  PageId CurrentPage() const { return page_; }
  HWND NameEdit() const { return nameEdit_.GetSafeHwnd(); }
  const ProfileBar& Bar() { return session_.Bar(); }
  CPageDlg* Page(PageId page) const;
  // True while a box, a chooser or a page's dialog is open: quitting, export and import wait.
  bool ModalOpen() const { return session_.Modal().Open(); }
  DriverChannel& Channel() { return session_.Channel(); }
  bool DriverRetryRunning() const { return retryRunning_; }
  bool DriverWatchRunning() const { return driverWatchRunning_; }
  bool AutoSwitchTimerRunning() const { return autoSwitchTimerRunning_; }
  // Tab goes through the page tabs, the page's controls, the profile bar, Reset and Apply, then the
  // window's own minimise and close.
  void AppendFocusStops(FocusStops& stops) override;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool PreTranslateMessage(MSG* message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The window never closes through Enter or Escape; WM_CLOSE quits through QuitProgram.
  void OnOK() override {}
  void OnCancel() override {}
  void DoPaint(HDC dc) override;
  // The looks the first paint did not show are cut, and a start for the user adds its tray icon.
  void OnPainted() override;
  // The name edit in the skin's colours.
  HBRUSH OnCtlColor(HDC dc, HWND control) override;

 private:
  // The background picture of a page.
  static int PageBackground(PageId page);
  // A reopen from the tray: the pictures the window will show are decoded on a second thread meanwhile.
  void DecodeAheadForReopen();
  // Chooses the display scale the window is laid out at on the monitor of `area` (and tells it to the window).
  layout::Scale ChooseScale(int dpi, const RECT& area);
  // Makes the controls and pages at the window's scale; DestroyControls lets them all go.
  void CreateControls();
  void DestroyControls();
  // The page's window, made (at the window's scale, showing the model) when it is first needed.
  CPageDlg* EnsurePage(PageId page);
  // Lets every page's window go: a window waiting in the tray needs none of them.
  void DestroyPages();
  // The window moved to a monitor of another scale, or the scale changed: the window takes the place
  // Windows suggests and everything in it is made again at the new scale.
  void OnDpiChanged(int dpi, const RECT& suggested);
  // The window's and the tray's icons at the sizes the display scale asks for (the tray follows the main
  // monitor, where the taskbar is); a tray icon already shown is changed in place.
  void LoadIcons();
  void CreateSkinButton(CGDIBitmapBtn& button, const layout::Rect& rect, bool programLook);
  // What screen readers hear of the window's own controls.
  void DescribeControls();
  void FillCommandTable();
  void SyncProfileBar();
  // Starts or stops the automatic switch's timer as the bindings ask.
  void FollowAutoSwitchBindings();
  // Starts or stops a timer of the window; `running` tracks it.
  void FollowTimer(UINT_PTR timer, UINT period, bool wanted, bool& running);
  void Reset();
  void Apply();
  // Tells the pages whether the window can be seen (shown and not minimised).
  void FollowVisibility(bool windowShown);
  // Once its looks are cut and a page covers the middle: the window keeps its background around the pages.
  void KeepBackgroundAroundPage();
  // The window was hidden to the tray (its pages are let go: a copy waiting in the tray holds only what
  // waiting needs) or shown again (the page it shows is made again).
  void FollowTray(bool hidden);
  void LetPagesGo();

  // Tray and visibility.
  void CreateTrayIcon();
  void AllowExternalMessages();
  void RemoveTrayIcon();
  void OpenTrayMenu();
  void ExportProfile();
  void ImportProfile();
  // Puts the chosen language in place and starts the program again on the same page and Profile.
  void ChooseLanguage(std::size_t index);
  LRESULT OnTrayMessage(LPARAM mouseMessage);
  void OnExternalShow();
  // Reports the time from `start` (the clock's microseconds) to the reopened window painted, where the build
  // asks for it.
  void FinishReopen(std::uint64_t start);
  void RegisterDeviceNotifications();
  void OnDeviceChange(WPARAM event, LPARAM data);
  void OnDriverRetry();
  // Runs the missing driver's slow retry while the window can be seen and the driver is missing.
  void FollowDriverWatch(bool windowShown);
  // A write the program made on its own did not reach the mouse: a box while the window can be seen, a
  // balloon from the tray icon while it waits hidden.
  void TellUnasked(const std::u16string& text);
  void OnDeviceEvent(std::uint32_t eventWord);
  bool MousePresent();

  AppContext& context_;
  WindowProgress progress_;
  Win32Dialogs dialogs_;
  // The program's model; the window shows it.
  Session session_;
  ProfileBar& bar_;
  CUSBDriver usb_;
  PageServices pageServices_;

  Icon icon_, smallIcon_, trayIcon_;
  // Held while the window can be seen; a window waiting in the tray holds no picture.
  SkinPictures skin_{.normalId = IDB_MAIN_NORMAL,
                     .hoverId = IDB_MAIN_HOVER,
                     .pressedId = IDB_MAIN_PRESSED,
                     .covered = layout::main_window::kUnderEveryPage};
  Brush editBrush_;

  CGDIBitmapBtn minimise_, close_, autoSwitch_, program_, apply_, reset_;
  std::array<CGDIBitmapBtn, 4> pageTabs_;
  std::array<CIrrButton, 5> profileTabs_;
  CEdit nameEdit_;
  CommandTable commands_;
  WindowPtr<CButtonDlg> buttonPage_;
  WindowPtr<CADVDlg> performancePage_;
  WindowPtr<CLedSetDlg> lightingPage_;
  WindowPtr<CMacroDlg> macroPage_;
  PageId page_ = PageId::Buttons;
  bool linkStarted_ = false;

  TrayIcon tray_;
  std::unique_ptr<QuitRequest> quitRequest_;
  HDEVNOTIFY deviceNotification_ = nullptr;
  WINDOWPLACEMENT savedPlacement_{};
  bool retryRunning_ = false;
  bool driverWatchRunning_ = false;
  int startPage_ = 0, startProfile_ = 0;
  // The languages the tray menu offered last.
  std::vector<LanguageEntry> languages_;
  Win32CodePages codePages_;
  bool autoSwitchTimerRunning_ = false;
  // Hidden to the tray (or started there): no page is made until the window opens.
  bool waitingInTray_ = false;
  // Shown at start: the tray icon is added once the window has painted.
  bool trayIconWaits_ = false;
  PicturePrefetch* prefetch_ = nullptr;
};

}  // namespace tarn::win
