#pragma once

namespace tarn {

// Flags that keep the program from quitting while a modal box or chooser is open.
struct ModalFlags {
  bool infoBoxOpen = false;
  bool modalDialogOpen = false;
};

}  // namespace tarn
