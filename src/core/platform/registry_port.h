#pragma once
// The part of the registry (under HKEY_LOCAL_MACHINE) that the program uses.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tarn {

// Value types, numbered as Windows numbers them.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

enum class RegStatus { Ok, NotFound, MoreData, NoMoreItems, AccessDenied, Failed };

// An open key. 0 is never a valid key.
using RegHandle = std::uintptr_t;
// The root every path starts from (the value Windows gives HKEY_LOCAL_MACHINE).
inline constexpr RegHandle kLocalMachine = 0x80000002u;

class RegistryPort {
 public:
  virtual ~RegistryPort() = default;

  // Opens an existing key below `parent` for reading and writing. `subKey` may hold several levels
  // separated by backslashes.
  virtual RegStatus OpenKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) = 0;
  // Opens the key, creating it (and missing levels above it) as a non-volatile key when needed.
  virtual RegStatus CreateKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) = 0;
  virtual void CloseKey(RegHandle key) = 0;

  // Reads a value. `size` receives the value's full size and `type` its type. An empty `buffer` asks
  // only for type and size (Ok). A buffer smaller than the value gives MoreData; its contents are then
  // unspecified. A missing value gives NotFound.
  virtual RegStatus QueryValue(RegHandle key, std::u16string_view name, std::uint32_t& type,
                               std::span<std::uint8_t> buffer, std::uint32_t& size) = 0;
  virtual RegStatus SetValue(RegHandle key, std::u16string_view name, std::uint32_t type,
                             std::span<const std::uint8_t> data) = 0;
  // The name of the index-th sub-key, in the order Windows enumerates them; NoMoreItems past the end.
  virtual RegStatus EnumSubKey(RegHandle key, std::uint32_t index, std::u16string& name) = 0;
  // Deletes a sub-key that has no sub-keys of its own, with its values.
  virtual RegStatus DeleteKey(RegHandle key, std::u16string_view subKey) = 0;
};

// Owns an open key and closes it when it goes.
class RegKey {
 public:
  RegKey() = default;
  RegKey(RegistryPort& registry, RegHandle handle) : registry_(&registry), handle_(handle) {}
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  RegKey(RegKey&& other) noexcept
      : registry_(std::exchange(other.registry_, nullptr)), handle_(std::exchange(other.handle_, 0)) {}
  RegKey& operator=(RegKey&& other) noexcept {
    if (this != &other) {
      Close();
      registry_ = std::exchange(other.registry_, nullptr);
      handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
  }
  ~RegKey() { Close(); }

  static RegKey Open(RegistryPort& registry, std::u16string_view path, RegStatus* status = nullptr,
                     RegHandle parent = kLocalMachine) {
    RegHandle handle = 0;
    const RegStatus result = registry.OpenKey(parent, path, handle);
    if (status) *status = result;
    return result == RegStatus::Ok ? RegKey(registry, handle) : RegKey();
  }
  static RegKey Create(RegistryPort& registry, std::u16string_view path, RegStatus* status = nullptr,
                       RegHandle parent = kLocalMachine) {
    RegHandle handle = 0;
    const RegStatus result = registry.CreateKey(parent, path, handle);
    if (status) *status = result;
    return result == RegStatus::Ok ? RegKey(registry, handle) : RegKey();
  }

  explicit operator bool() const { return handle_ != 0; }
  RegHandle handle() const { return handle_; }

  void Close() {
    if (registry_ && handle_) registry_->CloseKey(handle_);
    handle_ = 0;
  }

 private:
  RegistryPort* registry_ = nullptr;
  RegHandle handle_ = 0;
};

}  // namespace tarn
