#pragma once
// The keyboard-hook library as a window uses it: make this window the receiver of hooked keys, and
// switch the reporting on or off. Every call is skipped when the library is missing.

namespace tarn {

class KeyHookPort {
 public:
  virtual ~KeyHookPort() = default;
  virtual void SetReceiveWindow() = 0;
  virtual void SetHookStatus(bool on) = 0;
};

// Flag bit of a hooked key message that marks a release.
inline constexpr unsigned kKeyReleaseFlag = 0x80;

}  // namespace tarn
