/*
 * Implements the file port over a host folder. HostPath maps a Windows path under `root_`.
 * Classify turns the host's state into the Windows-like error each operation reports, and Open,
 * Replace and Delete check it before acting. `readOnly_` adds per-path write denial on top of the
 * host's own permissions.
 */
#include "core/platform/portable/folder_files.h"

#include <fstream>

#include "core/util/text.h"

namespace tarn {

namespace fs = std::filesystem;

namespace {

class FolderFileStream final : public FileStream {
 public:
  explicit FolderFileStream(std::fstream stream) : stream_(std::move(stream)) {}
  // A short read at the end still reports its count. Clearing the end-of-file state keeps the
  // stream usable for later calls. Only a bad stream fails, so a read at the end returns true with
  // 0.
  bool Read(std::span<std::uint8_t> buffer, std::size_t& read) override {
    stream_.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
    read = std::size_t(stream_.gcount());
    if (stream_.eof()) stream_.clear();
    return !stream_.bad();
  }
  bool Write(std::span<const std::uint8_t> data) override {
    stream_.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Each write is flushed at once, so later readers of the host file see it.
    stream_.flush();
    return bool(stream_);
  }
  bool Flush() override {
    stream_.flush();
    return bool(stream_);
  }

 private:
  std::fstream stream_;
};

}  // namespace

FolderFiles::FolderFiles(fs::path root) : root_(std::move(root)) {}

fs::path FolderFiles::HostPath(std::u16string_view path) const {
  std::u16string rest(path);
  // The drive letter stays as a folder name.
  if (rest.size() >= 2 && rest[1] == u':') rest.erase(1, 1);  // "C:\x" -> "C\x"
  fs::path host = root_;
  std::u16string part;
  auto flush = [&] {
    // Empty parts, "." and ".." are dropped, so doubled separators vanish and the path cannot
    // climb above the root. For example, "C:\A\..\B" maps to root/C/A/B.
    if (!part.empty() && part != u"." && part != u"..") host /= fs::path(ToUtf8(part));
    part.clear();
  };
  for (char16_t c : rest) {
    if (c == u'\\' || c == u'/') flush();
    else part.push_back(c);
  }
  flush();
  return host;
}

FileError FolderFiles::Classify(const fs::path& host, bool forWriting) const {
  std::error_code ec;
  // A folder where a file is expected counts as denied. For a missing file, the parent folder
  // decides between NotFound and PathNotFound.
  if (fs::is_directory(host, ec)) return FileError::AccessDenied;
  if (!fs::exists(host, ec)) {
    return fs::is_directory(host.parent_path(), ec) ? FileError::NotFound : FileError::PathNotFound;
  }
  // The read-only set blocks writing only.
  if (forWriting && readOnly_.count(host)) return FileError::AccessDenied;
  return FileError::None;
}

std::unique_ptr<FileStream> FolderFiles::Open(std::u16string_view path, FileError& error, bool write,
                                              bool create) {
  const fs::path host = HostPath(path);
  error = Classify(host, write);
  // Creating a missing file in an existing folder is allowed; a missing folder still fails.
  if (create && error == FileError::NotFound) error = FileError::None;
  if (error != FileError::None) return nullptr;
  auto mode = std::ios::binary | std::ios::in;
  if (write) mode |= std::ios::out;
  // With in and out, trunc creates the file or empties an existing one.
  if (create) mode |= std::ios::trunc;
  std::fstream stream(host, mode);
  if (!stream.is_open()) {
    error = FileError::Other;
    return nullptr;
  }
  return std::make_unique<FolderFileStream>(std::move(stream));
}

std::unique_ptr<FileStream> FolderFiles::OpenForReading(std::u16string_view path, FileError& error) {
  return Open(path, error, false, false);
}

std::unique_ptr<FileStream> FolderFiles::OpenForReadingAndWriting(std::u16string_view path,
                                                                  FileError& error) {
  return Open(path, error, true, false);
}

std::unique_ptr<FileStream> FolderFiles::CreateTruncated(std::u16string_view path, FileError& error) {
  return Open(path, error, true, true);
}

FileError FolderFiles::CreateFolder(std::u16string_view path) {
  const fs::path host = HostPath(path);
  std::error_code ec;
  // Only one level is created; a missing parent gives PathNotFound, and a file already at the path
  // gives Other.
  if (fs::is_directory(host, ec)) return FileError::None;
  if (fs::exists(host, ec)) return FileError::Other;
  if (!fs::is_directory(host.parent_path(), ec)) return FileError::PathNotFound;
  return fs::create_directory(host, ec) ? FileError::None : FileError::Other;
}

FileError FolderFiles::Replace(std::u16string_view replacement, std::u16string_view target) {
  const fs::path from = HostPath(replacement), to = HostPath(target);
  if (const FileError error = Classify(from, false); error != FileError::None) return error;
  // The target may be missing, but a read-only target or a folder there stops the replace.
  const FileError existing = Classify(to, true);
  if (existing != FileError::None && existing != FileError::NotFound) return existing;
  std::error_code ec;
  fs::rename(from, to, ec);  // rename(2): atomic within one folder
  return ec ? FileError::Other : FileError::None;
}

FileError FolderFiles::Delete(std::u16string_view path) {
  const fs::path host = HostPath(path);
  // Uses the writing check, so a read-only file cannot be deleted.
  if (const FileError error = Classify(host, true); error != FileError::None) return error;
  std::error_code ec;
  return fs::remove(host, ec) ? FileError::None : FileError::Other;
}

}  // namespace tarn
