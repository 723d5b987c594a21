/*
 * Adapts Win32 file calls to the program's file port. Every open goes through one helper that
 * calls CreateFileW with a given access mode and disposition, then wraps the handle in a stream
 * that closes it when destroyed. Errors from opening, creating a folder, replacing and deleting
 * all pass through one mapping from Windows error codes to FileError.
 */
#include "win/platform/win_files.h"

#include "win/platform/win_text.h"

namespace tarn {

namespace {

// Only these three codes get their own value; any other failure, such as a sharing violation or a
// full disk, comes back as Other.
FileError ErrorOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    case ERROR_PATH_NOT_FOUND: return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED: return FileError::AccessDenied;
    default: return FileError::Other;
  }
}

// The stream owns its handle, and copying is deleted so that no second object closes it.
class Win32FileStream final : public FileStream {
 public:
  explicit Win32FileStream(HANDLE handle) : handle_(handle) {}
  Win32FileStream(const Win32FileStream&) = delete;
  Win32FileStream& operator=(const Win32FileStream&) = delete;
  ~Win32FileStream() override { CloseHandle(handle_); }

  // `read` is set even when ReadFile fails; a successful read that reports zero bytes means the
  // end of the file was reached.
  bool Read(std::span<std::uint8_t> buffer, std::size_t& read) override {
    DWORD got = 0;
    const BOOL ok = ReadFile(handle_, buffer.data(), DWORD(buffer.size()), &got, nullptr);
    read = got;
    return ok != FALSE;
  }
  bool Write(std::span<const std::uint8_t> data) override {
    DWORD written = 0;
    // A write that stores fewer bytes than asked also counts as a failure, not only a failed call.
    return WriteFile(handle_, data.data(), DWORD(data.size()), &written, nullptr) && written == data.size();
  }
  bool Flush() override { return FlushFileBuffers(handle_) != FALSE; }

 private:
  HANDLE handle_;
};

std::unique_ptr<FileStream> Open(std::u16string_view path, DWORD access, DWORD disposition,
                                 FileError& error) {
  // Only FILE_SHARE_READ is passed, so while the stream is open other processes may read the file
  // but not write it or delete it.
  HANDLE handle = CreateFileW(ToWide(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorOf(GetLastError());
    return nullptr;
  }
  error = FileError::None;
  return std::make_unique<Win32FileStream>(handle);
}

}  // namespace

std::u16string ExecutablePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means Windows cut the path short, so it is refused like a failed call.
  if (length == 0 || length >= MAX_PATH) return {};
  return FromWide(std::wstring_view(path, length));
}

std::u16string ExecutableFolder() {
  const std::u16string path = ExecutablePath();
  // For "C:\App\tarn.exe" this gives "C:\App\"; with no backslash or an empty path, npos + 1 wraps
  // to 0 and the result is empty.
  return path.substr(0, path.find_last_of(u'\\') + 1);
}

std::unique_ptr<FileStream> Win32Files::OpenForReading(std::u16string_view path, FileError& error) {
  return Open(path, GENERIC_READ, OPEN_EXISTING, error);
}

std::unique_ptr<FileStream> Win32Files::OpenForReadingAndWriting(std::u16string_view path,
                                                                 FileError& error) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, error);
}

std::unique_ptr<FileStream> Win32Files::CreateTruncated(std::u16string_view path, FileError& error) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, error);
}

FileError Win32Files::CreateFolder(std::u16string_view path) {
  if (CreateDirectoryW(ToWide(path).c_str(), nullptr)) return FileError::None;
  const DWORD code = GetLastError();
  // A folder that already exists counts as success, so callers may create the folder before every
  // use.
  return code == ERROR_ALREADY_EXISTS ? FileError::None : ErrorOf(code);
}

FileError Win32Files::Replace(std::u16string_view replacement, std::u16string_view target) {
  // Both files are in one folder, so this is a rename: NTFS makes it atomic, and write-through returns
  // only once the new name is on the disk. (ReplaceFileW would need the target to exist already.)
  if (MoveFileExW(ToWide(replacement).c_str(), ToWide(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FileError::None;
  }
  return ErrorOf(GetLastError());
}

FileError Win32Files::Delete(std::u16string_view path) {
  return DeleteFileW(ToWide(path).c_str()) ? FileError::None : ErrorOf(GetLastError());
}

}  // namespace tarn
