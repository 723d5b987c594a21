#pragma once
// The session's ports on fakes, for the tests that build the program's model: an in-memory registry, a
// temporary folder as the disk (C:\ below it), scripted dialogs, virtual time and the virtual mouse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/app/session.h"
#include "core/i18n/language_table.h"
#include "core/platform/foreground_port.h"
#include "core/platform/pointer_settings_port.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/platform/portable/portable_semaphores.h"
#include "native/scripted_dialogs.h"
#include "shared/recording_debug_output.h"
#include "shared/recording_notifications.h"
#include "shared/us_keyboard_layout.h"
#include "virtual_mouse/virtual_mouse.h"

namespace tarn::testing {

class NoPointer final : public PointerSettingsPort {
 public:
  void ApplyPointerSettings(bool, std::uint32_t) override {}
};

class FixedForeground final : public ForegroundPort {
 public:
  std::u16string ForegroundProgramName() override { return u"explorer.exe"; }
};

class SessionFixture : public ::testing::Test {
 protected:
  SessionFixture() { std::filesystem::create_directories(dir / "C" / "Tarn"); }
  ~SessionFixture() override { std::filesystem::remove_all(dir); }

  // The ports with `driver` before the virtual mouse (the mouse itself, or a watcher in front of it).
  SessionPorts Ports(DriverPort& driver, WriteLockPort* writeLock = nullptr) {
    return SessionPorts{registry, files,   notifications, dialogs, driver, semaphores, hid,      mouse,
                        clock,    pointer, foreground,    layout,  debug,  nullptr,    writeLock};
  }

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("tarn-session-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  MemoryRegistry registry;
  FolderFiles files{dir};
  RecordingNotifications notifications;
  ScriptedDialogs dialogs;
  FakeClock clock{1000};
  PortableSemaphores semaphores;
  VirtualMouse mouse{clock, semaphores};
  FakeHidLibrary hid;
  NoPointer pointer;
  FixedForeground foreground;
  UsKeyboardLayout layout;
  RecordingDebugOutput debug;
  LanguageTable language;
};

}  // namespace tarn::testing
