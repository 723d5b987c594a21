#pragma once
// The program's outside world for tests of its windows: the virtual mouse behind the device ports,
// in-memory registry, recording shell and debug output, Windows' own notifications, pointer settings and
// foreground, and what the main window lends its pages (macro store, counted dialogs and boxes).

#include <filesystem>
#include <utility>

#include "core/app/modal_count.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/platform/portable/portable_semaphores.h"
#include "core/settings/settings_store.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_shell.h"
#include "shared/us_keyboard_layout.h"
#include "virtual_mouse/virtual_mouse.h"
#include "win/framework/font_set.h"
#include "win/pages/page_dialog.h"
#include "win/platform/win_foreground.h"
#include "win/platform/win_notifications.h"
#include "win/platform/win_pointer_settings.h"
#include "win/platform/win_text.h"
#include "win/shell/app_context.h"
#include "win/shell/hook_library.h"
#include "win/shell/win_dialogs.h"
#include "windows/ui_test_support.h"

namespace tarn::win {

// The Profile and macro files: a temporary folder, or (Files = Win32Files) Windows' own files where a test
// reads what the program folder holds.
template <class Files>
Files WorldFiles() {
  return Files{};
}
template <>
inline FolderFiles WorldFiles<FolderFiles>() {
  return FolderFiles{std::filesystem::temp_directory_path()};
}

// Settings at their factory values in `texts`; the dialogs open over `dialogOwner`.
template <class Files = FolderFiles>
struct ProgramWorld {
  explicit ProgramWorld(LanguageTable texts, HWND dialogOwner = nullptr)
      : language(std::move(texts)), dialogs{dialogOwner, language, fonts} {
    LoadDefaults(settings.model, language);
  }

  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  DevicePorts device{mouse, semaphores, mouse, {}, {}, {}};
  FakeHidLibrary hid;
  MemoryRegistry registry;
  Files files = WorldFiles<Files>();
  Win32Notifications notifications;
  Win32PointerSettings pointer;
  Win32Foreground foreground;
  RecordingShell shell;
  UsKeyboardLayout keyboard;
  RecordingDebugOutput debug;
  // Not loaded: the dialogs get their keys as messages.
  HookLibrary hooks;
  // Boxes and choosers counted as open, as the session counts them.
  ModalCount modal;
  SettingsState settings;
  LanguageTable language;
  FontSet fonts;
  AppContext context{FromWide(StageFolder()), language, fonts, settings, hooks, device, hid, registry, files,
                     notifications, clock, pointer, foreground, shell, keyboard, debug};
  MacroStore macros{registry, debug};
  Win32Dialogs dialogs;
  CountedDialogs countedDialogs{dialogs, modal};
  CountedNotifications countedNotifications{notifications, modal};
  PageServices services{context, macros, countedDialogs, countedNotifications, dialogs, [] {}};
};

}  // namespace tarn::win
