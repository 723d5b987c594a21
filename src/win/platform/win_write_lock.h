#pragma once
#include <windows.h>

#include <string>

#include "core/platform/write_lock_port.h"

namespace tarn {

// The write lock as a named mutex, made or opened at the first Acquire (building it touches nothing). Its
// access list admits only administrators and the system: a standard user can neither hold it and so block
// the program's writes, nor open it at all. A holder that ends without releasing it leaves it abandoned,
// and the next one gets it.
class Win32WriteLock final : public WriteLockPort {
 public:
  explicit Win32WriteLock(std::wstring name) : name_(std::move(name)) {}
  Win32WriteLock(const Win32WriteLock&) = delete;
  Win32WriteLock& operator=(const Win32WriteLock&) = delete;
  ~Win32WriteLock() override;

  LockWait Acquire(std::uint32_t milliseconds) override;
  void Release() override;

 private:
  bool Open();

  std::wstring name_;
  HANDLE mutex_ = nullptr;
};

// Whether a mutex of that name exists, also when it is closed to this process.
bool NamedMutexExists(const wchar_t* name);

}  // namespace tarn
