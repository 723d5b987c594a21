#include "core/app/session.h"

namespace tarn {

Session::Session(const SessionPorts& ports, SettingsState& settings, const LanguageTable& language,
                 const std::u16string& appDirectory)
    : dialogs_(ports.dialogs, modal_),
      notifications_(ports.notifications, modal_),
      pauses_(ports.clock),
      channel_(ports.driver, ports.semaphores, ports.hidLibrary),
      commands_(channel_, pauses_),
      macros_(ports.registry, ports.debug),
      store_(settings, ports.registry, ports.files, ports.notifications, language, appDirectory),
      writer_(settings, store_, macros_, channel_, commands_, ports.presence, pauses_, ports.pointer, ports.progress),
      bar_(settings, store_, writer_, macros_, ports.foreground, dialogs_, language, modal_),
      transfer_(settings, macros_, ports.files, dialogs_, language, ports.keyboardLayout, ports.clock) {}

bool Session::StartDriverLink(DriverChannel::EventCallback onEvent) {
  return channel_.StartDriverLink(std::move(onEvent));
}

bool Session::OpenDevice() {
  channel_.OpenHidHandle();
  if (!channel_.OpenDriver()) return false;
  channel_.SendSetupRequest();
  return true;
}

void Session::LoadSettings() {
  store_.EnsureFirstRunMarker();
  store_.LoadProfiles();
}

}  // namespace tarn
