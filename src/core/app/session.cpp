/*
 * Builds every model object of the Session from one bundle of ports and runs the start and device
 * steps through the driver channel and the writer.
 */
#include "core/app/session.h"

#include "core/device/device_presence.h"

namespace tarn {

// Members are built in their declaration order, so each one handed to another is declared before
// it. The counted dialogs and notifications share modal_. The transfer gets the counted dialogs
// but the raw file port.
Session::Session(const SessionPorts& ports, SettingsState& settings, const LanguageTable& language,
                 const std::u16string& appDirectory)
    : presence_(ports.presence),
      dialogs_(ports.dialogs, modal_),
      notifications_(ports.notifications, modal_),
      pauses_(ports.clock),
      channel_(ports.driver, ports.semaphores, ports.hidLibrary),
      commands_(channel_, pauses_),
      macros_(ports.registry, ports.debug),
      store_(settings, ports.registry, ports.files, ports.notifications, language, appDirectory),
      writer_(settings, store_, macros_, channel_, commands_, ports.presence, pauses_, ports.pointer, ports.progress),
      lockedWriter_(writer_, ports.writeLock),
      notices_(dialogs_, language),
      bar_(settings, store_, lockedWriter_, notices_, macros_, ports.foreground, dialogs_, language, modal_),
      transfer_(settings, macros_, ports.files, dialogs_, language, ports.keyboardLayout, ports.clock) {}

bool Session::StartDriverLink(DriverChannel::EventCallback onEvent,
                              DriverChannel::ThreadStartCallback onThreadStart) {
  return channel_.StartDriverLink(std::move(onEvent), std::move(onThreadStart));
}

bool Session::OpenDevice() {
  // The HID handle's result is not checked; only whether the driver opens decides the outcome.
  channel_.OpenHidHandle();
  if (!channel_.OpenDriver()) {
    // The mouse keeps what it had, which may not be the current Profile: it is written once the driver opens.
    if (IsMousePresent(presence_)) writer_.OweWrite();
    return false;
  }
  channel_.SendSetupRequest();
  return true;
}

bool Session::DeviceArrived() {
  if (!channel_.OpenDriver()) return false;
  // The owed write goes through the write lock without progress, and Unasked tells its result.
  if (writer_.WriteOwed()) notices_.Unasked(lockedWriter_.Write(false));
  return true;
}

bool Session::RetryDriver() {
  // Unlike an arrival, success here also needs the channel to be open and the setup request to be
  // sent.
  if (!channel_.OpenDriver() || !channel_.IsOpen() || !channel_.SendSetupRequest()) return false;
  if (writer_.WriteOwed()) notices_.Unasked(lockedWriter_.Write(false));
  return true;
}

bool Session::DriverMissing() const { return !channel_.IsOpen() && IsMousePresent(presence_); }

void Session::LoadSettings() {
  store_.EnsureFirstRunMarker();
  store_.LoadProfiles();
}

}  // namespace tarn
