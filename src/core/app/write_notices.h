#pragma once
// Telling the user that settings did not reach the mouse. A write the user asked for (Apply, Reset) is
// answered with the message box every time; a write the program made on its own (an automatic switch, the
// write owed once the driver opens) is told once until a write succeeds again, through the window, which
// shows a box while it can be seen and a tray balloon while it waits hidden.

#include <functional>
#include <string>

#include "core/app/settings_writer.h"

namespace tarn {

class DialogsPort;
class LanguageTable;

// The text for a write that failed: what failed, that the settings were kept and what the user can do;
// empty for a write that reached the mouse.
std::u16string WriteFailureText(const LanguageTable& language, WriteFailure failure);

class WriteNotices {
 public:
  WriteNotices(DialogsPort& dialogs, const LanguageTable& language) : dialogs_(dialogs), language_(language) {}

  // Where the program's own failures go; without it (tarnctl, tests) they are only remembered.
  void OnUnasked(std::function<void(const std::u16string& text)> tell) { tellUnasked_ = std::move(tell); }

  // After a write the user asked for.
  void Asked(const WriteResult& result);
  // After a write the program made on its own. An unplugged mouse is the user's doing and is not told.
  void Unasked(const WriteResult& result);
  // The driver did not open at start while the mouse is there: told as a failed write of the program's.
  void DriverMissingAtStart() { Unasked({WriteFailure::DriverUnavailable}); }

 private:
  DialogsPort& dialogs_;
  const LanguageTable& language_;
  std::function<void(const std::u16string&)> tellUnasked_;
  bool told_ = false;
};

}  // namespace tarn
