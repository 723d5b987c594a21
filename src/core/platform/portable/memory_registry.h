#pragma once
// An in-memory registry for tests, the command-line tool and the virtual build: the same answers as
// the Windows registry for everything the program does, plus fault injection.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/registry_port.h"
#include "core/util/bytes.h"

namespace tarn {

class MemoryRegistry final : public RegistryPort {
 public:
  struct Value {
    std::uint32_t type = kRegNone;
    Bytes data;
    bool operator==(const Value&) const = default;
  };

  MemoryRegistry();
  ~MemoryRegistry() override;

  RegStatus OpenKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) override;
  RegStatus CreateKey(RegHandle parent, std::u16string_view subKey, RegHandle& key) override;
  void CloseKey(RegHandle key) override;
  RegStatus QueryValue(RegHandle key, std::u16string_view name, std::uint32_t& type,
                       std::span<std::uint8_t> buffer, std::uint32_t& size) override;
  RegStatus SetValue(RegHandle key, std::u16string_view name, std::uint32_t type,
                     std::span<const std::uint8_t> data) override;
  RegStatus EnumSubKey(RegHandle key, std::uint32_t index, std::u16string& name) override;
  RegStatus DeleteKey(RegHandle key, std::u16string_view subKey) override;

  // Fault injection: while set, creating a key, setting a value and deleting a key are refused with
  // AccessDenied (reading and opening existing keys still work, as for a user without write rights).
  void RefuseWrites(bool refuse) { refuseWrites_ = refuse; }

  // Direct access for tests and tools, by full path below HKEY_LOCAL_MACHINE.
  std::optional<Value> Get(std::u16string_view keyPath, std::u16string_view name) const;
  void Put(std::u16string_view keyPath, std::u16string_view name, std::uint32_t type, ByteView data);
  bool KeyExists(std::u16string_view keyPath) const;
  std::size_t OpenKeyCount() const { return handles_.size(); }

 private:
  struct Node;
  struct CaseInsensitiveLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const;
  };
  struct Node {
    std::u16string name;
    std::map<std::u16string, Value, CaseInsensitiveLess> values;
    std::map<std::u16string, std::shared_ptr<Node>, CaseInsensitiveLess> children;
    bool deleted = false;
  };

  std::shared_ptr<Node> Resolve(RegHandle handle) const;
  std::shared_ptr<Node> Walk(std::shared_ptr<Node> from, std::u16string_view path, bool create,
                             bool& created) const;
  RegHandle NewHandle(std::shared_ptr<Node> node);

  std::shared_ptr<Node> root_;
  std::map<RegHandle, std::shared_ptr<Node>> handles_;
  RegHandle nextHandle_ = 0x1000;
  bool refuseWrites_ = false;
};

}  // namespace tarn
