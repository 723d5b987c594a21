#include "core/app/locked_writer.h"

namespace tarn {

WriteResult LockedSettingsWriter::Write(bool showProgress) {
  if (!lock_) return inner_.Write(showProgress);
  const WriteLockHold hold(*lock_, kWriteLockWait);
  switch (hold.Wait()) {
    case LockWait::Held: break;
    // The user's own writes must not depend on a lock the system would not let us make (a Global object
    // needs a right an administrator may lack): the program writes without it, as it did before the lock.
    case LockWait::Unavailable: break;
    case LockWait::TimedOut: return {WriteFailure::Busy};
  }
  return inner_.Write(showProgress);
}

}  // namespace tarn
