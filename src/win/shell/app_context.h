#pragma once
// Everything the application object owns and hands to its windows: the process-wide state and the
// ports. The real and the virtual build differ only in the driver, semaphore, presence and
// device-notification entries.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tarn {
class ClockPort;
class DebugOutputPort;
class DriverPort;
class FilePort;
class ForegroundPort;
class HidLibraryPort;
class KeyboardLayoutPort;
class LanguageTable;
class PresencePort;
class RegistryPort;
class SemaphorePort;
class ShellPort;
class Win32Notifications;
class Win32PointerSettings;
class WriteLockPort;
struct SettingsState;
}  // namespace tarn

namespace tarn::win {

class FontSet;
class HookLibrary;

// The ports that tell the real program from the virtual one.
struct DevicePorts {
  DriverPort& driver;
  SemaphorePort& semaphores;
  PresencePort& presence;
  // Told which window registered for device notifications (the virtual mouse delivers them itself).
  std::function<void(HWND)> deviceWindowRegistered;
  // Told, after each Apply, in milliseconds: how long it took in all (progress dialog gone), how much of
  // that was the write's fixed pauses and how much destroying the progress dialog (the virtual build
  // passes them to its scripts).
  std::function<void(std::uint32_t elapsed, std::uint32_t paused, std::uint32_t closing)> applyMeasured;
  // Told, after each reopen of the window from the tray (or by a second start), how long it took in
  // milliseconds from the request to the window painted with its page.
  std::function<void(std::uint32_t elapsed)> reopenMeasured;
};

struct AppContext {
  std::u16string appDirectory;  // ends with a backslash
  const LanguageTable& language;
  // The fonts of that language, shared by every window.
  const FontSet& fonts;
  SettingsState& settings;
  const HookLibrary& hooks;
  DevicePorts& device;
  HidLibraryPort& hidLibrary;
  RegistryPort& registry;
  FilePort& files;
  Win32Notifications& notifications;
  ClockPort& clock;
  Win32PointerSettings& pointer;
  ForegroundPort& foreground;
  ShellPort& shell;
  KeyboardLayoutPort& keyboardLayout;
  DebugOutputPort& debug;
  // Held for each write of the mouse; none: the writes take no lock.
  WriteLockPort* writeLock = nullptr;
};

}  // namespace tarn::win
