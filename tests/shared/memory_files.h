/*
 * Keeps files as byte vectors keyed by full path, and folders as a set of paths, behind FilePort,
 * with errors like those of a real disk. A missing file in an existing folder is NotFound, and one
 * in a missing folder is PathNotFound. A folder is AccessDenied, and so is a read-only file when
 * opened for writing or deleted. All streams draw on the owner's one writeBudget, so the limit
 * covers every file together. Once a write runs past the budget with crashWhenSpent set, crashed
 * stays true. From then on, opens, CreateFolder, Replace, Delete, Write and Flush fail and change
 * nothing, while reads through streams already open still work.
 */
#pragma once
// Files held in memory, for tests that look at every byte of a save and cut it short anywhere: writes
// may be given a budget of bytes, after which they fail (having put down what fitted), and the program
// can be made to "crash" there, so that nothing more happens to the files.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/platform/file_port.h"
#include "core/util/bytes.h"

namespace tarn::testing {

class MemoryFiles final : public FilePort {
 public:
  // Paths use backslashes, and a path's folder is the text before its last backslash, as Parent
  // cuts it.
  std::map<std::u16string, Bytes> files;
  std::set<std::u16string> folders;
  std::set<std::u16string> readOnly;
  // Bytes that writes may still put down; unlimited when empty.
  std::optional<std::size_t> writeBudget;
  // Once the budget ran out, every later operation fails and changes nothing, as after a crash.
  bool crashWhenSpent = false;
  bool crashed = false;

  // Looks only at files, so a folder path answers false.
  bool Exists(const std::u16string& path) const { return files.count(path) != 0; }

  std::unique_ptr<FileStream> OpenForReading(std::u16string_view path, FileError& error) override {
    return Open(std::u16string(path), error, false, false);
  }
  std::unique_ptr<FileStream> OpenForReadingAndWriting(std::u16string_view path, FileError& error) override {
    return Open(std::u16string(path), error, true, false);
  }
  std::unique_ptr<FileStream> CreateTruncated(std::u16string_view path, FileError& error) override {
    return Open(std::u16string(path), error, true, true);
  }
  FileError CreateFolder(std::u16string_view path) override {
    if (crashed) return FileError::Other;
    const std::u16string folder(path);
    if (folders.count(folder)) return FileError::None;
    // An existing folder counts as success, but the parent must already exist, so nested folders
    // are made one level at a time, outer first.
    if (!folders.count(Parent(folder))) return FileError::PathNotFound;
    folders.insert(folder);
    return FileError::None;
  }
  FileError Replace(std::u16string_view replacement, std::u16string_view target) override {
    if (crashed) return FileError::Other;
    const std::u16string from(replacement), to(target);
    // The source must be an existing file, read-only allowed. The target may be missing, but not a
    // folder or a read-only file. The bytes then move to the target and the source entry goes
    // away.
    if (const FileError error = Classify(from, false); error != FileError::None) return error;
    if (const FileError error = Classify(to, true); error != FileError::None && error != FileError::NotFound)
      return error;
    files[to] = std::move(files[from]);
    files.erase(from);
    return FileError::None;
  }
  FileError Delete(std::u16string_view path) override {
    if (crashed) return FileError::Other;
    const std::u16string file(path);
    // Classify is called as for writing, so a read-only file cannot be deleted.
    if (const FileError error = Classify(file, true); error != FileError::None) return error;
    files.erase(file);
    return FileError::None;
  }

 private:
  class Stream final : public FileStream {
   public:
    Stream(MemoryFiles& owner, std::u16string path, bool writable)
        : owner_(owner), path_(std::move(path)), writable_(writable) {}
    bool Read(std::span<std::uint8_t> buffer, std::size_t& read) override {
      const Bytes& data = owner_.files[path_];
      // The count is clamped to what is left after the position. For example, with 10 bytes,
      // position 8 and a 4-byte buffer, read is 2. At or past the end, read is 0 and the result is
      // still true.
      read = position_ < data.size() ? std::min(buffer.size(), data.size() - position_) : 0;
      std::copy_n(data.begin() + std::ptrdiff_t(position_), read, buffer.begin());
      position_ += read;
      return true;
    }
    bool Write(std::span<const std::uint8_t> data) override {
      if (!writable_ || owner_.crashed) return false;
      // Example: with a budget of 5, an 8-byte write puts down 5 bytes, leaves a budget of 0 and
      // returns false.
      std::size_t fits = data.size();
      if (owner_.writeBudget) fits = std::min(fits, *owner_.writeBudget);
      Bytes& file = owner_.files[path_];
      // The position may lie inside an existing file, opened for reading and writing, so bytes
      // there are overwritten and the file only ever grows.
      if (file.size() < position_ + fits) file.resize(position_ + fits);
      std::copy_n(data.begin(), fits, file.begin() + std::ptrdiff_t(position_));
      position_ += fits;
      if (owner_.writeBudget) *owner_.writeBudget -= fits;
      if (fits == data.size()) return true;
      // A short write marks the crash only when crashWhenSpent is set. Otherwise later calls go
      // on, and each write puts down no more than what is left of the budget.
      owner_.crashed = owner_.crashWhenSpent;
      return false;
    }
    // Data is already in the map, so flushing does nothing and fails only after a crash.
    bool Flush() override { return !owner_.crashed; }

   private:
    MemoryFiles& owner_;
    std::u16string path_;
    bool writable_;
    std::size_t position_ = 0;
  };

  static std::u16string Parent(const std::u16string& path) {
    const auto slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
  }
  FileError Classify(const std::u16string& path, bool forWriting) const {
    // A folder is AccessDenied even for reading, before any file lookup.
    if (folders.count(path)) return FileError::AccessDenied;
    if (!files.count(path)) return folders.count(Parent(path)) ? FileError::NotFound : FileError::PathNotFound;
    if (forWriting && readOnly.count(path)) return FileError::AccessDenied;
    return FileError::None;
  }
  std::unique_ptr<FileStream> Open(const std::u16string& path, FileError& error, bool write, bool create) {
    if (crashed) {
      error = FileError::Other;
      return nullptr;
    }
    error = Classify(path, write);
    // Creating turns only NotFound into success, so a file in a missing folder, or a read-only
    // file, still fails.
    if (create && error == FileError::NotFound) error = FileError::None;
    if (error != FileError::None) return nullptr;
    // Creating truncates an existing file to empty, while plain opens leave the bytes in place.
    if (create) files[path].clear();
    // Each stream keeps a reference to this object, so it must not outlive it.
    return std::make_unique<Stream>(*this, path, write);
  }
};

}  // namespace tarn::testing
