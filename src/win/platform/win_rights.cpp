/*
 * Runs two token checks: whether the enabled Administrators group is in the token, and whether the
 * process token is UAC's limited one. Both read false whenever a Windows call fails.
 */
#include "win/platform/win_rights.h"

#include <windows.h>

namespace tarn {

bool RunsAsAdministrator() {
  // SECURITY_MAX_SID_SIZE bytes hold any SID, so CreateWellKnownSid never needs a larger buffer.
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(administrators);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return false;
  BOOL member = FALSE;
  // No token given: the thread's own, or the process's, is checked.
  if (!CheckTokenMembership(nullptr, administrators, &member)) return false;
  return member != FALSE;
}

bool RunsAsFilteredAdministrator() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  const bool read = GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &size) != FALSE;
  CloseHandle(token);
  return read && type == TokenElevationTypeLimited;
}

}  // namespace tarn
