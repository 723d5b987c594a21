#include "win/app/application.h"

#include <commctrl.h>

#include "core/device/device_presence.h"
#include "core/i18n/language_loader.h"
#include "core/platform/debug_output_port.h"
#include "win/app/com_apartment.h"
#include "win/app/main_window.h"
#include "win/app/mouse_arrival.h"
#include "win/app/single_instance.h"
#include "win/framework/gdiplus_util.h"
#include "win/platform/win_clock.h"
#include "win/platform/win_code_pages.h"
#include "win/platform/win_files.h"
#include "win/platform/win_foreground.h"
#include "win/platform/win_hid_library.h"
#include "win/platform/win_keyboard_layout.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_registry.h"
#include "win/platform/win_shell.h"
#include "win/platform/win_text.h"
#include "win/platform/win_write_lock.h"
#include "win/shell/app_messages.h"
#include "win/shell/language_fonts.h"
#include "win/shell/message_box.h"

namespace tarn::win {

namespace {

constexpr std::size_t kDirectoryLimit = 259;

// A damaged macro leaves its one line of trace here.
class DebuggerOutput final : public DebugOutputPort {
 public:
  void Write(std::u16string_view text) override { OutputDebugStringW(ToWide(text).c_str()); }
};

// Brings the running copy's window to the front: the user who started this copy wants it. A copy still
// starting gets a few seconds to make its window.
void WakeRunningCopy() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (HWND first = FindWindowW(nullptr, kMainWindowTitle)) {
      AllowSetForegroundWindow(ASFW_ANY);
      PostMessageW(first, kTrayMessage, 0, WM_LBUTTONDBLCLK);
      return;
    }
    Sleep(100);
  }
}

}  // namespace

std::u16string FolderOfPath(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u'\\');
  if (slash == std::u16string_view::npos || slash + 1 > kDirectoryLimit) return {};
  return std::u16string(path.substr(0, slash + 1));
}

CHalmMouseApp::~CHalmMouseApp() = default;

int CHalmMouseApp::Run() {
  InitInstance();
  return 0;
}

bool CHalmMouseApp::InitInstance() {
  // Before any shell dialog of the program, on the thread that shows them all.
  ComApartment com;
  INITCOMMONCONTROLSEX controls{sizeof(controls), 0xFF};
  InitCommonControlsEx(&controls);
  // The skin's pictures are decoded with GDI+: started once for the process, here before any window.
  EnsureGdiplus();
  // Libraries come from the program's own folder or the system, never from the current folder or PATH.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);

  const std::u16string modulePath = ExecutablePath();
  if (modulePath.empty()) return false;
  appDirectory_ = FolderOfPath(modulePath);

  Win32Files files;
  Win32CodePages codePages;
  language_ = LoadLanguageTable(appDirectory_ + u"language.xml", files, codePages);
  fonts_ = FontSet(FontFaceFor(language_));

  const bool mousePresent = IsMousePresent(device_.presence, kMouseHardwareId);
  if (!mousePresent && !options_.tray) {
    ShowInfoBox(nullptr, language_, fonts_, language_.Text("str_msg6"), InfoBoxMode::OkOnly);
    return false;
  }

  // Started by the running copy after a change of language: that copy ends first (bounded, should it hang
  // in a dialog), so that this one does not take itself for a second copy.
  if (options_.restartAfter != 0) {
    if (HANDLE previous = OpenProcess(SYNCHRONIZE, FALSE, options_.restartAfter)) {
      WaitForSingleObject(previous, 15000);
      CloseHandle(previous);
    }
  }

  // Held for the life of the process: it marks the running copy, for every session of the machine.
  instanceMark_ = std::make_unique<InstanceMark>(kInstanceMutexName);
  if (instanceMark_->Existed()) {
    const std::wstring exeName(ToWide(modulePath.substr(modulePath.find_last_of(u'\\') + 1)));
    // Not seen at all (this user may not see the other's process): woken as before, if it can be found.
    switch (DecideSecondStart(options_, OtherCopyInThisSession(exeName).value_or(true))) {
      case SecondStart::EndQuietly: break;
      case SecondStart::WakeFirst: WakeRunningCopy(); break;
      case SecondStart::TellOtherUser:
        ShowInfoBox(nullptr, language_, fonts_,
                    language_.TextOr("str_other_user",
                                     u"Kelvo Tarn Mouse is already running for another user of this computer."),
                    InfoBoxMode::OkOnly);
        break;
    }
    return false;
  }

  if (!mousePresent) {
    // The start at logon without the mouse (a laptop away from its desk) says nothing: a box at every
    // logon would be noise. It waits for the mouse and then starts as if the mouse had been there; meanwhile
    // it holds the mark (a second start finds it) and ends when the installer asks, so an upgrade can
    // replace its files.
    QuitRequest quit(kQuitRequestName);
    if (!WaitForMouseArrival(device_.presence, device_.deviceWindowRegistered, quit.Event())) return false;
  }

  // A start for the user shows the window: its first pictures are decoded on another core meanwhile (the key
  // hook, the driver and the window's making come first on this thread).
  if (!options_.tray) prefetch_.Start(CHalmMouseDlg::FirstPictures(options_.page), CHalmMouseDlg::LikelyScale().percent);

  const HookLibrary::LoadResult hook = hooks_.Load(ToWide(appDirectory_));
  if (hook != HookLibrary::LoadResult::Loaded) {
    MessageBoxW(nullptr, L"Load Harpin.dll failed", L"Warning", MB_OK);
  }
  hooks_.InstallHook();

  Win32HidLibrary hidLibrary(appDirectory_);
  Win32Registry registry;
  Win32Notifications notifications;
  Win32Clock clock;
  Win32PointerSettings pointer;
  Win32Foreground foreground;
  Win32Shell shell;
  Win32KeyboardLayout keyboardLayout;
  DebuggerOutput debug;
  // Shared with tarnctl apply, so that its write and this program's never interleave.
  Win32WriteLock writeLock(kWriteLockName);
  AppContext context{appDirectory_, language_,  fonts_,         settings_, hooks_, device_,
                     hidLibrary,    registry,   files,          notifications, clock, pointer,
                     foreground,    shell,      keyboardLayout, debug,      &writeLock};
  {
    CHalmMouseDlg window(context);
    // The start at logon: everything runs, the window waits in the tray until the user opens it.
    if (options_.tray) window.StartHidden();
    window.StartOn(options_.page, options_.profile);
    window.DecodeAheadWith(prefetch_);
    window.DoModal();
  }
  return false;
}

}  // namespace tarn::win
