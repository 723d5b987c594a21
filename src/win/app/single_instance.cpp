#include "win/app/single_instance.h"

#include <sddl.h>
#include <tlhelp32.h>

namespace tarn::win {

namespace {

// The system and the administrators may do anything with it; everyone may wait on it and ask its state, so
// that a start by any user of the machine finds it (a name in the Global namespace reaches every session).
constexpr wchar_t kEveryoneMaySee[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;WD)";

// The installer runs as an administrator; no user may make another user's copy quit.
constexpr wchar_t kAdministratorsOnly[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)";

}  // namespace

InstanceMark::InstanceMark(const wchar_t* name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMaySee, SDDL_REVISION_1, &descriptor, nullptr))
    attributes.lpSecurityDescriptor = descriptor;
  handle_ = CreateMutexW(&attributes, FALSE, name);
  const DWORD error = GetLastError();
  // Made by another user's copy, which this user may only wait on: it exists all the same.
  existed_ = error == ERROR_ALREADY_EXISTS || (!handle_ && error == ERROR_ACCESS_DENIED);
  if (descriptor) LocalFree(descriptor);
}

InstanceMark::~InstanceMark() {
  if (handle_) CloseHandle(handle_);
}

QuitRequest::QuitRequest(const wchar_t* name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsOnly, SDDL_REVISION_1, &descriptor, nullptr))
    attributes.lpSecurityDescriptor = descriptor;
  // Auto-reset: one request, one message (a quit refused while a dialog is open can be asked again).
  event_ = CreateEventW(&attributes, FALSE, FALSE, name);
  if (descriptor) LocalFree(descriptor);
}

QuitRequest::~QuitRequest() {
  if (event_) CloseHandle(event_);
}

std::optional<bool> OtherCopyInThisSession(const std::wstring& exeName) {
  DWORD ownSession = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &ownSession)) return std::nullopt;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<bool> found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId() || lstrcmpiW(entry.szExeFile, exeName.c_str()) != 0) continue;
    DWORD session = 0;
    if (!ProcessIdToSessionId(entry.th32ProcessID, &session)) continue;
    if (session == ownSession) {
      found = true;
      break;
    }
    found = false;
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace tarn::win
