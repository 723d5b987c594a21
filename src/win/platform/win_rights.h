#pragma once

namespace tarn {

// Whether this process runs with an administrator's rights: its token holds the Administrators group
// enabled. Under UAC an administrator's ordinary (not elevated) token holds the group for denying only,
// so this is false until the program is run as administrator.
bool RunsAsAdministrator();

// Whether this process runs with an administrator's filtered token under UAC: the user is an administrator
// whose elevated token Windows keeps apart (a prompt for consent, not for a password, would elevate).
bool RunsAsFilteredAdministrator();

}  // namespace tarn
