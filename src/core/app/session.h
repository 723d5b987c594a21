#pragma once
// The running program's model, built once from one bundle of ports: the stores, the device commands and
// the writer, the profile bar, the profile transfer, the one count of open boxes and the start sequence.
// The main window, tarnctl and the tests all build it, so that Apply and `tarnctl apply` write the mouse
// through the same objects by construction.

#include <string>

#include "core/app/locked_writer.h"
#include "core/app/modal_count.h"
#include "core/app/profile_bar.h"
#include "core/app/profile_transfer.h"
#include "core/app/settings_writer.h"
#include "core/app/write_notices.h"
#include "core/device/device_commands.h"
#include "core/device/driver_channel.h"
#include "core/macros/macro_store.h"
#include "core/settings/settings_store.h"

namespace tarn {

class DebugOutputPort;
class DialogsPort;
class FilePort;
class ForegroundPort;
class KeyboardLayoutPort;
class LanguageTable;
class NotificationPort;
class PointerSettingsPort;
class PresencePort;
class ProgressPort;
class RegistryPort;
class WriteLockPort;

// Everything the model touches outside itself.
struct SessionPorts {
  RegistryPort& registry;
  FilePort& files;
  // The store's file messages; not counted as open boxes (the automatic switch guards its own).
  NotificationPort& notifications;
  DialogsPort& dialogs;
  DriverPort& driver;
  SemaphorePort& semaphores;
  HidLibraryPort& hidLibrary;
  PresencePort& presence;
  ClockPort& clock;
  PointerSettingsPort& pointer;
  ForegroundPort& foreground;
  KeyboardLayoutPort& keyboardLayout;
  DebugOutputPort& debug;
  // Shown while Apply writes; none for tarnctl.
  ProgressPort* progress = nullptr;
  // Held for the whole of every write; none: the writes take no lock.
  WriteLockPort* writeLock = nullptr;
};

class Session {
 public:
  // `appDirectory` ends with a backslash; the Profile folder is beneath it.
  Session(const SessionPorts& ports, SettingsState& settings, const LanguageTable& language,
          const std::u16string& appDirectory);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start sequence, in its order. First the driver link: the event thread (events to `onEvent`) and
  // the HID library; false when the library or its open function is missing. `onThreadStart` runs on the
  // event thread as it starts.
  bool StartDriverLink(DriverChannel::EventCallback onEvent, DriverChannel::ThreadStartCallback onThreadStart = {});
  // Then the device: the HID handle, the driver and, once it opened, the setup request. True when the
  // driver opened. When it did not while the mouse is there (a driver missing or blocked), a write of the
  // current Profile is owed for when it opens.
  bool OpenDevice();
  // Then the settings: the first-run marker and the five Profiles.
  void LoadSettings();

  // The mouse arrived: opens the driver, then makes the owed write (a failure told once). True when the
  // driver opened.
  bool DeviceArrived();
  // The retry timers: opens the driver and sends the setup request, then makes the owed write. True when
  // the driver is open.
  bool RetryDriver();
  // Whether the mouse is on USB while its driver cannot be opened.
  bool DriverMissing() const;

  // Boxes and choosers shown through these two count as open.
  DialogsPort& Dialogs() { return dialogs_; }
  NotificationPort& Notifications() { return notifications_; }
  const ModalCount& Modal() const { return modal_; }
  // Every pause of a write (the commands' and the writer's) goes through it.
  PauseTally& Pauses() { return pauses_; }
  DriverChannel& Channel() { return channel_; }
  MacroStore& Macros() { return macros_; }
  SettingsStore& Store() { return store_; }
  // The one write, under the write lock when the session has one.
  SettingsWriter& Writer() { return lockedWriter_; }
  WriteNotices& Notices() { return notices_; }
  // Whether a write of the current Profile waits for the driver to open.
  bool WriteOwed() const { return writer_.WriteOwed(); }
  ProfileBar& Bar() { return bar_; }
  ProfileTransfer& Transfer() { return transfer_; }

 private:
  PresencePort& presence_;
  ModalCount modal_;
  CountedDialogs dialogs_;
  CountedNotifications notifications_;
  PauseTally pauses_;
  DriverChannel channel_;
  DeviceCommands commands_;
  MacroStore macros_;
  SettingsStore store_;
  MouseSettingsWriter writer_;
  LockedSettingsWriter lockedWriter_;
  WriteNotices notices_;
  ProfileBar bar_;
  ProfileTransfer transfer_;
};

}  // namespace tarn
