#pragma once
// Files as the program uses them: whole records read and written from the start of a file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace tarn {

enum class FileError { None, NotFound, PathNotFound, AccessDenied, Other };

// An open file; destroying it closes the file.
class FileStream {
 public:
  virtual ~FileStream() = default;
  // Reads up to buffer.size() bytes at the current position; `read` gets the count (0 at the end).
  virtual bool Read(std::span<std::uint8_t> buffer, std::size_t& read) = 0;
  // Writes all bytes at the current position.
  virtual bool Write(std::span<const std::uint8_t> data) = 0;
  // Puts what was written on the disk before returning (a later crash or power loss keeps it).
  virtual bool Flush() = 0;
};

// Paths are the program's own Windows paths (backslashes, drive letter).
class FilePort {
 public:
  virtual ~FilePort() = default;
  virtual std::unique_ptr<FileStream> OpenForReading(std::u16string_view path, FileError& error) = 0;
  // An existing file only; never creates one.
  virtual std::unique_ptr<FileStream> OpenForReadingAndWriting(std::u16string_view path,
                                                               FileError& error) = 0;
  // Creates the file, or truncates an existing one, for reading and writing.
  virtual std::unique_ptr<FileStream> CreateTruncated(std::u16string_view path, FileError& error) = 0;
  // Creates one folder; an existing folder counts as success.
  virtual FileError CreateFolder(std::u16string_view path) = 0;
  // Puts the file `replacement` in the place of `target` in one step: afterwards `target` is either
  // the old file or the replacement, whole, even after a crash. A missing target is simply created.
  virtual FileError Replace(std::u16string_view replacement, std::u16string_view target) = 0;
  // Deletes a file.
  virtual FileError Delete(std::u16string_view path) = 0;
};

}  // namespace tarn
