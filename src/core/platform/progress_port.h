#pragma once
// The progress dialog shown while the settings are written into the mouse.

namespace tarn {

class ProgressPort {
 public:
  virtual ~ProgressPort() = default;
  virtual void Open() = 0;
  // 0 to 100; the dialog repaints at once.
  virtual void SetProgress(int percent) = 0;
  virtual void Close() = 0;
};

}  // namespace tarn
