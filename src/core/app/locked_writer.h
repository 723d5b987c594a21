#pragma once
// A writer that holds the machine's write lock for the whole of each write, so that the running program and
// `tarnctl apply` never interleave their requests to the driver.

#include "core/app/settings_writer.h"
#include "core/platform/write_lock_port.h"

namespace tarn {

class LockedSettingsWriter final : public SettingsWriter {
 public:
  // No lock (nullptr): every write goes straight through.
  LockedSettingsWriter(SettingsWriter& inner, WriteLockPort* lock) : inner_(inner), lock_(lock) {}

  WriteResult Write(bool showProgress) override;

 private:
  SettingsWriter& inner_;
  WriteLockPort* lock_;
};

}  // namespace tarn
