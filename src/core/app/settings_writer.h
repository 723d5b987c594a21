#pragma once

namespace tarn {

// Writes the settings into the mouse and saves them (the only way settings are saved).
class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  // True when the button table reached the mouse.
  virtual bool WriteSettingsToMouse(bool showProgress) = 0;
};

// Flags that keep the program from quitting while a modal box or chooser is open.
struct ModalFlags {
  bool infoBoxOpen = false;
  bool modalDialogOpen = false;
};

}  // namespace tarn
