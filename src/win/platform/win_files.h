#pragma once
#include "core/platform/file_port.h"

namespace tarn {

// The running executable's full path, or empty when Windows gives none that fits MAX_PATH.
std::u16string ExecutablePath();
// Its folder with the trailing backslash (the program's folder), or empty.
std::u16string ExecutableFolder();

class Win32Files final : public FilePort {
 public:
  std::unique_ptr<FileStream> OpenForReading(std::u16string_view path, FileError& error) override;
  std::unique_ptr<FileStream> OpenForReadingAndWriting(std::u16string_view path,
                                                       FileError& error) override;
  std::unique_ptr<FileStream> CreateTruncated(std::u16string_view path, FileError& error) override;
  FileError CreateFolder(std::u16string_view path) override;
  FileError Replace(std::u16string_view replacement, std::u16string_view target) override;
  FileError Delete(std::u16string_view path) override;
};

}  // namespace tarn
