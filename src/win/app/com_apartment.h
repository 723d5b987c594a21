#pragma once
// COM for the user-interface thread, apartment-threaded, for the life of the object: the shell's dialogs
// (the folder browser, the file choosers) and the shell calls behind them expect it. Windows runs them
// without it only by luck, depending on which shell extensions the user has installed.

#include <objbase.h>

namespace tarn::win {

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // False when the thread was already in a multi-threaded apartment.
  bool Entered() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

}  // namespace tarn::win
