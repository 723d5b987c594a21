#pragma once
// Files of the program kept in a host folder: a Windows path "C:\A\B.cfg" becomes <root>/C/A/B.cfg.
// For tests and the command-line tool; the failure causes match those of Windows, and access can be
// denied per path (running as an administrator, the host would allow everything).

#include <filesystem>
#include <set>
#include <string>

#include "core/platform/file_port.h"

namespace tarn {

class FolderFiles final : public FilePort {
 public:
  explicit FolderFiles(std::filesystem::path root);

  std::unique_ptr<FileStream> OpenForReading(std::u16string_view path, FileError& error) override;
  std::unique_ptr<FileStream> OpenForReadingAndWriting(std::u16string_view path,
                                                       FileError& error) override;
  std::unique_ptr<FileStream> CreateTruncated(std::u16string_view path, FileError& error) override;
  FileError CreateFolder(std::u16string_view path) override;
  FileError Replace(std::u16string_view replacement, std::u16string_view target) override;
  FileError Delete(std::u16string_view path) override;

  // Like a file with the read-only attribute: reading works, writing is denied.
  void MakeReadOnly(std::u16string_view path) { readOnly_.insert(HostPath(path)); }
  void MakeWritable(std::u16string_view path) { readOnly_.erase(HostPath(path)); }

  std::filesystem::path HostPath(std::u16string_view path) const;

 private:
  FileError Classify(const std::filesystem::path& host, bool forWriting) const;
  std::unique_ptr<FileStream> Open(std::u16string_view path, FileError& error, bool write,
                                   bool create);

  std::filesystem::path root_;
  std::set<std::filesystem::path> readOnly_;
};

}  // namespace tarn
