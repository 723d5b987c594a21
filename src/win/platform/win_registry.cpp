/*
 * Implements the registry port over the Win32 registry API. Handles are HKEYs carried as RegHandle
 * values, each result code is mapped to a RegStatus through one table, and keys are opened or
 * created with read and write access. Output parameters are filled only on success, or for a
 * queried value also on MoreData, so callers must check the status first.
 */
#include "win/platform/win_registry.h"

#include "win/platform/win_text.h"

namespace tarn {

namespace {

RegStatus StatusOf(LSTATUS status) {
  switch (status) {
    case ERROR_SUCCESS: return RegStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return RegStatus::NotFound;
    case ERROR_MORE_DATA: return RegStatus::MoreData;
    case ERROR_NO_MORE_ITEMS: return RegStatus::NoMoreItems;
    case ERROR_ACCESS_DENIED: return RegStatus::AccessDenied;
    default: return RegStatus::Failed;
  }
}

HKEY Key(RegHandle handle) { return reinterpret_cast<HKEY>(handle); }

}  // namespace

RegStatus Win32Registry::OpenKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) {
  HKEY opened = nullptr;
  const RegStatus status = StatusOf(
      RegOpenKeyExW(Key(parent), ToWide(subKey).c_str(), 0, KEY_READ | KEY_WRITE, &opened));
  // A failed open leaves `key` at 0, which CloseKey ignores.
  key = status == RegStatus::Ok ? reinterpret_cast<RegHandle>(opened) : 0;
  return status;
}

RegStatus Win32Registry::CreateKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) {
  HKEY created = nullptr;
  const RegStatus status =
      StatusOf(RegCreateKeyExW(Key(parent), ToWide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_READ | KEY_WRITE, nullptr, &created, nullptr));
  key = status == RegStatus::Ok ? reinterpret_cast<RegHandle>(created) : 0;
  return status;
}

void Win32Registry::CloseKey(RegHandle key) {
  // Zero and the predefined kLocalMachine root are both skipped, so callers may close whatever
  // handle they got back.
  if (key != 0 && key != kLocalMachine) RegCloseKey(Key(key));
}

RegStatus Win32Registry::QueryValue(RegHandle key, std::u16string_view name, std::uint32_t& type,
                                    std::span<std::uint8_t> buffer, std::uint32_t& size) {
  DWORD valueType = 0;
  DWORD valueSize = DWORD(buffer.size());
  // valueSize goes in as the buffer's capacity and comes back as the value's size. With an empty
  // buffer the call reports only the size needed; with a buffer that is too small it returns
  // MoreData along with the size to allocate.
  const LSTATUS status = RegQueryValueExW(Key(key), ToWide(name).c_str(), nullptr, &valueType,
                                          buffer.empty() ? nullptr : buffer.data(), &valueSize);
  if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    type = valueType;
    size = valueSize;
  }
  return StatusOf(status);
}

RegStatus Win32Registry::SetValue(RegHandle key, std::u16string_view name, std::uint32_t type,
                                  std::span<const std::uint8_t> data) {
  return StatusOf(RegSetValueExW(Key(key), ToWide(name).c_str(), 0, type, data.data(), DWORD(data.size())));
}

RegStatus Win32Registry::EnumSubKey(RegHandle key, std::uint32_t index, std::u16string& name) {
  wchar_t buffer[256];  // the longest key name the registry allows, plus its NUL
  DWORD length = DWORD(std::size(buffer));
  // length goes in as the capacity in characters and comes back as the name's length without its
  // NUL; NoMoreItems ends an enumeration that counts the index up from 0.
  const LSTATUS status = RegEnumKeyExW(Key(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) name = FromWide(std::wstring_view(buffer, length));
  return StatusOf(status);
}

RegStatus Win32Registry::DeleteKey(RegHandle key, std::u16string_view subKey) {
  // RegDeleteKeyW removes only a key that has no subkeys.
  return StatusOf(RegDeleteKeyW(Key(key), ToWide(subKey).c_str()));
}

}  // namespace tarn
