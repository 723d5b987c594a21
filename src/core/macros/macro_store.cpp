#include "macros/macro_store.h"

#include <algorithm>

#include "buttons/key_names.h"
#include "platform/debug_output_port.h"
#include "platform/registry_port.h"
#include "util/number.h"
#include "util/text.h"

namespace tarn {

namespace {

constexpr std::size_t kRecordSizeOffset = 0;
constexpr std::size_t kFormatTagOffset = 4;
constexpr std::size_t kMacroIdOffset = 8;
constexpr std::size_t kLoopCountOffset = 16;
constexpr std::size_t kNameOffset = 20;
constexpr std::size_t kEventCountOffset = 60;
constexpr std::size_t kEventsOffset = 64;
constexpr std::uint8_t kKindPress = 0xC0;
constexpr std::uint8_t kKindRelease = 0xE0;
constexpr std::uint8_t kKindDelay = 0xA0;

bool TagIsOurs(ByteView value) { return (ReadU32(value, kFormatTagOffset) >> 16) == 0xE8E8; }

std::u16string SubKeyPath(std::u16string_view name) {
  return std::u16string(kMacroKeyPath) + u"\\" + std::u16string(name);
}

// Reads a key's default value: first into 1024 bytes, again at the reported size when that is too small.
std::optional<MacroStore::Value> ReadDefaultValue(RegistryPort& registry, RegHandle key) {
  MacroStore::Value value;
  value.data.resize(1024);
  std::uint32_t size = 0;
  RegStatus status = registry.QueryValue(key, u"", value.type, value.data, size);
  if (status == RegStatus::MoreData) {
    value.data.assign(size, 0);
    status = registry.QueryValue(key, u"", value.type, value.data, size);
  }
  if (status != RegStatus::Ok) return std::nullopt;
  value.data.resize(std::min<std::size_t>(size, value.data.size()));
  return value;
}

std::u16string DelayText(std::uint32_t ms) { return Widen(std::to_string(ms)) + u"  ms"; }

}  // namespace

std::u16string MacroSubKeyName(std::uint32_t macroId) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string name(8, u'0');
  for (int i = 7; i >= 0; --i, macroId >>= 4) name[std::size_t(i)] = kDigits[macroId & 15];
  return name;
}

bool IsAcceptedMacroValue(std::uint32_t type, ByteView value) {
  return type == kRegBinary && (ReadU32(value, kRecordSizeOffset) >= 68 || TagIsOurs(value));
}

bool IsCompleteMacroRecord(ByteView record) {
  if (record.size() < kMacroHeaderSize) return false;
  const std::uint64_t needed = kMacroHeaderSize + 4ull * ReadU32(record, kEventCountOffset);
  return needed <= record.size();
}

std::u16string MacroRecordName(ByteView record) { return ReadTextField(record, kNameOffset, kMacroNameUnits); }

std::uint32_t MacroRecordId(ByteView record) { return ReadU32(record, kMacroIdOffset); }

EventRow MakeKeyRow(std::uint8_t code, std::uint32_t virtualKey) {
  return {code, virtualKey & 0xFFFFFF, std::u16string(KeyNameLookup(std::uint8_t(virtualKey)))};
}

EventRow MakeDelayRow(std::uint32_t milliseconds) {
  return {kEventListDelay, milliseconds & 0xFFFFFF, DelayText(milliseconds & 0xFFFFFF)};
}

bool MacroStore::EnumMacros(std::vector<MacroListItem>& list) {
  RegKey key = RegKey::Open(registry_, kMacroKeyPath);
  if (!key) return false;
  list.clear();
  std::u16string name;
  for (std::uint32_t index = 0; registry_.EnumSubKey(key.handle(), index, name) == RegStatus::Ok; ++index) {
    const auto value = ReadSubKeyValue(name);
    if (!value || !IsAcceptedMacroValue(value->type, value->data) || !IsCompleteMacroRecord(value->data)) continue;
    list.push_back({MacroRecordName(value->data), MacroRecordId(value->data)});
  }
  return true;
}

std::optional<std::u16string> MacroStore::SubKeyAt(std::uint32_t index) {
  RegKey key = RegKey::Open(registry_, kMacroKeyPath);
  std::u16string name;
  if (!key || registry_.EnumSubKey(key.handle(), index, name) != RegStatus::Ok) return std::nullopt;
  return name;
}

std::optional<MacroStore::Value> MacroStore::ReadSubKeyValue(std::u16string_view subKeyName) {
  RegKey key = RegKey::Open(registry_, SubKeyPath(subKeyName));
  if (!key) return std::nullopt;
  return ReadDefaultValue(registry_, key.handle());
}

std::optional<Bytes> MacroStore::ReadMacro(std::uint32_t macroId) {
  auto value = ReadSubKeyValue(MacroSubKeyName(macroId));
  if (!value || value->type != kRegBinary || !IsCompleteMacroRecord(value->data)) return std::nullopt;
  return std::move(value->data);
}

bool MacroStore::WriteMacro(ByteView record) {
  const std::uint32_t recordSize = ReadU32(record, kRecordSizeOffset);
  // A record that claims more bytes than it has would make the registry read past it.
  if (recordSize < 68 || !TagIsOurs(record) || recordSize > record.size()) return false;
  const ByteView stored = record.first(recordSize);
  const std::u16string name = MacroSubKeyName(ReadU32(record, kMacroIdOffset));
  if (RegKey existing = RegKey::Open(registry_, SubKeyPath(name)))
    return registry_.SetValue(existing.handle(), u"", kRegBinary, stored) == RegStatus::Ok;
  RegKey macroKey = RegKey::Create(registry_, kMacroKeyPath);
  if (!macroKey) return false;
  RegKey created = RegKey::Create(registry_, name, nullptr, macroKey.handle());
  if (!created) return false;
  return registry_.SetValue(created.handle(), u"", kRegBinary, stored) == RegStatus::Ok;
}

bool MacroStore::DeleteMacro(std::uint32_t macroId) {
  RegKey key = RegKey::Open(registry_, kMacroKeyPath);
  if (!key) return true;
  return registry_.DeleteKey(key.handle(), MacroSubKeyName(macroId)) == RegStatus::Ok;
}

std::uint32_t ParseLoopCount(std::u16string_view text) {
  const auto number = ParseDecimal(text.substr(0, 100));
  if (!number || *number == 0) return 1;
  // Compared as an unsigned 32-bit number: a negative count is above the maximum.
  if (*number < 0 || *number > kMaxLoopCount) return kMaxLoopCount;
  return std::uint32_t(*number);
}

void MergeAdjacentDelays(EventListModel& list) {
  auto& rows = list.rows;
  for (std::size_t i = 0; i + 1 < rows.size();) {
    if (rows[i].code == kEventListDelay && rows[i + 1].code == kEventListDelay) {
      const std::uint32_t sum = std::min<std::uint32_t>(rows[i].value + rows[i + 1].value, kMaxMergedDelay);
      rows[i] = MakeDelayRow(sum);
      rows.erase(rows.begin() + std::ptrdiff_t(i + 1));
    } else {
      ++i;
    }
  }
  if (list.selection >= int(rows.size())) list.selection = int(rows.size()) - 1;
}

std::optional<Bytes> MacroStore::BuildMacroRecord(EventListModel& list, std::u16string_view loopText,
                                                  const MacroListItem& macro) {
  if (list.rows.empty()) return std::nullopt;
  MergeAdjacentDelays(list);
  const std::size_t count = list.rows.size();
  Bytes record(kMacroHeaderSize + 4 * count, 0);
  WriteU32(record, kRecordSizeOffset, std::uint32_t(record.size()));
  WriteU32(record, kFormatTagOffset, kMacroFormatTag);
  std::uint32_t events = 0;
  bool keySeen = false;
  std::uint8_t firstKind = 0;
  for (const EventRow& row : list.rows) {
    std::uint8_t kind = 0;
    if (row.code == kEventListRelease) kind = kKindRelease;
    else if (row.code == kEventListPress) kind = kKindPress;
    else if (row.code == kEventListDelay && keySeen) kind = kKindDelay;
    if (kind == 0) continue;  // leading delays are dropped
    keySeen = keySeen || kind != kKindDelay;
    if (events == 0) firstKind = kind;
    WriteU32(record, kEventsOffset + 4 * events, std::uint32_t(kind) << 24 | (row.value & 0xFFFFFF));
    ++events;
  }
  WriteU32(record, kEventCountOffset, events);
  const bool singlePress = events == 1 && firstKind == kKindPress;
  WriteU32(record, kLoopCountOffset, singlePress ? kSingleKeyPressLoop : ParseLoopCount(loopText));
  WriteU32(record, kMacroIdOffset, macro.macroId);
  WriteTextField(record, kNameOffset, macro.name, kMacroNameUnits);
  return record;
}

void MacroStore::LoadMacroToList(ByteView record, EventListModel& list, std::u16string& loopText) {
  list.rows.clear();
  list.selection = -1;
  const std::uint32_t loop = ReadU32(record, kLoopCountOffset);
  loopText = loop == kSingleKeyPressLoop ? u"1" : Widen(std::to_string(std::int32_t(loop)));
  if (!IsCompleteMacroRecord(record)) return;
  const std::uint32_t events = ReadU32(record, kEventCountOffset);
  for (std::uint32_t i = 0; i < events; ++i) {
    const std::uint32_t word = ReadU32(record, kEventsOffset + 4 * i);
    const std::uint32_t value = word & 0xFFFFFF;
    switch (word >> 24) {
      case kKindRelease: list.rows.push_back(MakeKeyRow(kEventListRelease, value)); break;
      case kKindPress: list.rows.push_back(MakeKeyRow(kEventListPress, value)); break;
      case kKindDelay: list.rows.push_back(MakeDelayRow(value)); break;
      default:
        debug_.Write(u"LoadMacroToList:  Not a vaild item");
        return;
    }
    list.selection = int(list.rows.size()) - 1;
  }
}

}  // namespace tarn
