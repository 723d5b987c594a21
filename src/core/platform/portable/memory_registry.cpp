/*
 * Keeps a registry tree in memory behind the RegistryPort interface. Keys are shared Node objects
 * whose value and sub-key maps compare names case-insensitively. Handles are numbers mapped to
 * nodes in handles_, and kLocalMachine always stands for the root. OpenKey and CreateKey walk a
 * backslash-separated path from a resolved handle and register a new handle for the node reached,
 * while CloseKey drops it and deleting a key flags its node so handles still open on it stop
 * resolving. Get, Put and KeyExists take paths from the root without handles, and Put creates keys
 * even while writes are refused.
 */
#include "core/platform/portable/memory_registry.h"

#include <algorithm>
#include <cstring>

namespace tarn {

namespace {

// The registry compares names by their upper-case form.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace

// Compares code unit by code unit after folding only ASCII a to z to upper case; every other
// character compares by its raw value.
bool MemoryRegistry::CaseInsensitiveLess::operator()(const std::u16string& a,
                                                     const std::u16string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Upper(x) < Upper(y); });
}

MemoryRegistry::MemoryRegistry() : root_(std::make_shared<Node>()) {}
MemoryRegistry::~MemoryRegistry() = default;

std::shared_ptr<MemoryRegistry::Node> MemoryRegistry::Resolve(RegHandle handle) const {
  // The root needs no entry in handles_, and closing it only erases an entry that does not exist.
  if (handle == kLocalMachine) return root_;
  auto it = handles_.find(handle);
  // A closed handle, an unknown number or a handle on a deleted key all give nullptr, which
  // callers report as Failed.
  if (it == handles_.end() || it->second->deleted) return nullptr;
  return it->second;
}

// With create false, returns nullptr at the first missing level; with create true, adds each
// missing level and sets created. An empty path returns the start node itself.
std::shared_ptr<MemoryRegistry::Node> MemoryRegistry::Walk(std::shared_ptr<Node> from,
                                                           std::u16string_view path, bool create,
                                                           bool& created) const {
  created = false;
  for (auto& part : SplitPath(path)) {
    auto it = from->children.find(part);
    if (it == from->children.end()) {
      if (!create) return nullptr;
      auto node = std::make_shared<Node>();
      node->name = part;
      it = from->children.emplace(part, std::move(node)).first;
      created = true;
    }
    from = it->second;
  }
  return from;
}

RegHandle MemoryRegistry::NewHandle(std::shared_ptr<Node> node) {
  const RegHandle handle = nextHandle_;
  // Handles start at 0x1000 and step by four, so none is 0 and each open gets a new number, even
  // for a key that is already open.
  nextHandle_ += 4;
  handles_.emplace(handle, std::move(node));
  return handle;
}

RegStatus MemoryRegistry::OpenKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) {
  key = 0;
  auto from = Resolve(parent);
  if (!from) return RegStatus::Failed;
  bool created = false;
  auto node = Walk(from, subKey, false, created);
  if (!node) return RegStatus::NotFound;
  key = NewHandle(std::move(node));
  return RegStatus::Ok;
}

RegStatus MemoryRegistry::CreateKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) {
  key = 0;
  auto from = Resolve(parent);
  if (!from) return RegStatus::Failed;
  bool created = false;
  // An existing key is opened even while writes are refused; only creating a missing key is
  // denied.
  if (auto existing = Walk(from, subKey, false, created)) {
    key = NewHandle(std::move(existing));
    return RegStatus::Ok;
  }
  if (refuseWrites_) return RegStatus::AccessDenied;
  auto node = Walk(from, subKey, true, created);
  key = NewHandle(std::move(node));
  return RegStatus::Ok;
}

void MemoryRegistry::CloseKey(RegHandle key) { handles_.erase(key); }

RegStatus MemoryRegistry::QueryValue(RegHandle key, std::u16string_view name, std::uint32_t& type,
                                     std::span<std::uint8_t> buffer, std::uint32_t& size) {
  auto node = Resolve(key);
  if (!node) return RegStatus::Failed;
  // The name is found case-insensitively through the map's comparator.
  auto it = node->values.find(std::u16string(name));
  if (it == node->values.end()) return RegStatus::NotFound;
  type = it->second.type;
  size = std::uint32_t(it->second.data.size());
  // type and size are set before either early return, so a size query and a MoreData answer both
  // report the full size; on MoreData the buffer is left untouched.
  if (buffer.empty()) return RegStatus::Ok;
  if (buffer.size() < it->second.data.size()) return RegStatus::MoreData;
  std::copy(it->second.data.begin(), it->second.data.end(), buffer.begin());
  return RegStatus::Ok;
}

RegStatus MemoryRegistry::SetValue(RegHandle key, std::u16string_view name, std::uint32_t type,
                                   std::span<const std::uint8_t> data) {
  auto node = Resolve(key);
  if (!node) return RegStatus::Failed;
  if (refuseWrites_) return RegStatus::AccessDenied;
  // operator[] adds the value when it is missing and otherwise overwrites its type and data.
  auto& value = node->values[std::u16string(name)];
  value.type = type;
  value.data.assign(data.begin(), data.end());
  return RegStatus::Ok;
}

RegStatus MemoryRegistry::EnumSubKey(RegHandle key, std::uint32_t index, std::u16string& name) {
  auto node = Resolve(key);
  if (!node) return RegStatus::Failed;
  // Sub-keys come in the map's case-insensitive sorted order, not in the order they were created.
  if (index >= node->children.size()) return RegStatus::NoMoreItems;
  auto it = node->children.begin();
  std::advance(it, index);
  name = it->second->name;
  return RegStatus::Ok;
}

RegStatus MemoryRegistry::DeleteKey(RegHandle key, std::u16string_view subKey) {
  auto node = Resolve(key);
  if (!node) return RegStatus::Failed;
  auto parts = SplitPath(subKey);
  // An empty sub-key, which would name the key itself, is refused.
  if (parts.empty()) return RegStatus::Failed;
  const std::u16string leaf = parts.back();
  parts.pop_back();
  for (auto& part : parts) {
    auto it = node->children.find(part);
    if (it == node->children.end()) return RegStatus::NotFound;
    node = it->second;
  }
  auto it = node->children.find(leaf);
  if (it == node->children.end()) return RegStatus::NotFound;
  // A missing key gives NotFound before writes are checked, so absent keys are still reported
  // while writes are refused.
  if (refuseWrites_) return RegStatus::AccessDenied;
  if (!it->second->children.empty()) return RegStatus::AccessDenied;
  // Handles still holding the node keep it alive, so this flag is what makes Resolve reject them.
  it->second->deleted = true;
  node->children.erase(it);
  return RegStatus::Ok;
}

std::optional<MemoryRegistry::Value> MemoryRegistry::Get(std::u16string_view keyPath,
                                                         std::u16string_view name) const {
  bool created = false;
  auto node = Walk(root_, keyPath, false, created);
  if (!node) return std::nullopt;
  auto it = node->values.find(std::u16string(name));
  if (it == node->values.end()) return std::nullopt;
  return it->second;
}

void MemoryRegistry::Put(std::u16string_view keyPath, std::u16string_view name, std::uint32_t type,
                         ByteView data) {
  bool created = false;
  auto node = Walk(root_, keyPath, true, created);
  // Replaces any existing value of that name.
  node->values[std::u16string(name)] = Value{type, Bytes(data.begin(), data.end())};
}

bool MemoryRegistry::KeyExists(std::u16string_view keyPath) const {
  bool created = false;
  return Walk(root_, keyPath, false, created) != nullptr;
}

}  // namespace tarn
