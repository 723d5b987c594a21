#pragma once
// One copy of the program per machine: a machine-wide object marks the running copy, and a second start
// learns whether that copy is its own user's (in this session) or another user's.

#include <windows.h>

#include <optional>
#include <string>

namespace tarn::win {

// Held for the life of the running copy; every user's start may wait on it and see that it exists.
class InstanceMark {
 public:
  explicit InstanceMark(const wchar_t* name);
  ~InstanceMark();
  InstanceMark(const InstanceMark&) = delete;
  InstanceMark& operator=(const InstanceMark&) = delete;
  // Another copy made it first (or it exists and this user may not even open it fully).
  bool Existed() const { return existed_; }
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
  bool existed_ = false;
};

// A machine-wide event by which the installer asks the running copy, in whatever session it runs, to quit
// before its files are replaced: an auto-reset event, set once for each request, which the main window's loop
// waits on (CDialog::WakeOn; no thread of its own). Only the system and the administrators may set it.
class QuitRequest {
 public:
  explicit QuitRequest(const wchar_t* name);
  ~QuitRequest();
  QuitRequest(const QuitRequest&) = delete;
  QuitRequest& operator=(const QuitRequest&) = delete;
  HANDLE Event() const { return event_; }

 private:
  HANDLE event_ = nullptr;
};

// Whether another process of the program file `exeName` runs in this session: true when one does, false when
// such processes run only in other sessions, nothing when none can be seen.
std::optional<bool> OtherCopyInThisSession(const std::wstring& exeName);

}  // namespace tarn::win
