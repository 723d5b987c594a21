#pragma once
#include "core/platform/shell_port.h"
#include "win/platform/win_library.h"

namespace tarn {

class Win32Shell final : public ShellPort {
 public:
  void PlaySoundFile(std::u16string_view path) override;
  void Open(std::u16string_view target) override;
  void StartProgram(std::u16string_view programPath, std::u16string_view commandLine) override;

 private:
  SystemLibrary sounds_{L"winmm.dll"};
};

}  // namespace tarn
