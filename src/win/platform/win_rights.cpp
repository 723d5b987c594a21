#include "win/platform/win_rights.h"

#include <windows.h>

namespace tarn {

bool RunsAsAdministrator() {
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(administrators);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return false;
  BOOL member = FALSE;
  // No token given: the thread's own, or the process's, is checked.
  if (!CheckTokenMembership(nullptr, administrators, &member)) return false;
  return member != FALSE;
}

}  // namespace tarn
