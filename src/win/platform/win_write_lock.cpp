#include "win/platform/win_write_lock.h"

#include <sddl.h>

namespace tarn {

namespace {

// Protected (no inherited entries), full access for Administrators and the local system, nobody else.
constexpr wchar_t kAdministratorsAndSystem[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

}  // namespace

Win32WriteLock::~Win32WriteLock() {
  if (mutex_) CloseHandle(mutex_);
}

bool Win32WriteLock::Open() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsAndSystem, SDDL_REVISION_1, &descriptor,
                                                            nullptr))
    return false;
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  // Only the rights to wait and release: a mutex another process made is opened with these, and its own
  // access list decides. Denied to a process that is not an administrator.
  mutex_ = CreateMutexExW(&attributes, name_.c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
  LocalFree(descriptor);
  return mutex_ != nullptr;
}

LockWait Win32WriteLock::Acquire(std::uint32_t milliseconds) {
  if (!mutex_ && !Open()) return LockWait::Unavailable;
  switch (WaitForSingleObject(mutex_, milliseconds)) {
    case WAIT_OBJECT_0: return LockWait::Held;
    // Its holder ended in the middle of a write: the mouse may hold half of it, which this write replaces.
    case WAIT_ABANDONED: return LockWait::Held;
    case WAIT_TIMEOUT: return LockWait::TimedOut;
    default: return LockWait::Unavailable;
  }
}

void Win32WriteLock::Release() {
  // Fails only for a thread that does not own the mutex, which then has nothing to give back.
  if (mutex_) ReleaseMutex(mutex_);
}

bool NamedMutexExists(const wchar_t* name) {
  if (HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name)) {
    CloseHandle(mutex);
    return true;
  }
  // An elevated process's mutex may be closed to this one: the refusal tells that it exists.
  return GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace tarn
