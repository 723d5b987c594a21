#include "core/macros/macro_store.h"

#include <algorithm>

#include "core/keys/key_names.h"
#include "core/platform/debug_output_port.h"
#include "core/platform/registry_port.h"
#include "core/util/number.h"
#include "core/util/text.h"

namespace tarn {

namespace {

// The two header fields the acceptance rules look at in a value that may not be a record at all.
constexpr std::size_t kRecordSizeOffset = 0;
constexpr std::size_t kFormatTagOffset = 4;

bool TagIsOurs(ByteView value) { return (ReadU32(value, kFormatTagOffset) >> 16) == 0xE8E8; }

std::u16string SubKeyPath(std::u16string_view name) {
  return std::u16string(kMacroKeyPath) + u"\\" + std::u16string(name);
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
    if (const auto record = ReadListedRecord(name)) list.push_back({record->name, record->macroId});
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
  // First into 1024 bytes, again at the reported size when that is too small.
  Value value;
  value.data.resize(1024);
  std::uint32_t size = 0;
  RegStatus status = registry_.QueryValue(key.handle(), u"", value.type, value.data, size);
  if (status == RegStatus::MoreData) {
    value.data.assign(size, 0);
    status = registry_.QueryValue(key.handle(), u"", value.type, value.data, size);
  }
  if (status != RegStatus::Ok) return std::nullopt;
  value.data.resize(std::min<std::size_t>(size, value.data.size()));
  return value;
}

std::optional<MacroRecord> MacroStore::ReadListedRecord(std::u16string_view subKeyName) {
  const auto value = ReadSubKeyValue(subKeyName);
  if (!value || !IsAcceptedMacroValue(value->type, value->data)) return std::nullopt;
  return DecodeMacroRecord(value->data);
}

bool MacroStore::HasSubKey(std::uint32_t macroId) {
  return bool(RegKey::Open(registry_, SubKeyPath(MacroSubKeyName(macroId))));
}

std::optional<MacroRecord> MacroStore::ReadMacro(std::uint32_t macroId) {
  const auto value = ReadSubKeyValue(MacroSubKeyName(macroId));
  if (!value || value->type != kRegBinary) return std::nullopt;
  return DecodeMacroRecord(value->data);
}

bool MacroStore::WriteMacro(ByteView record) {
  const std::uint32_t recordSize = ReadU32(record, kRecordSizeOffset);
  // A record that claims more bytes than it has would make the registry read past it.
  if (recordSize < 68 || !TagIsOurs(record) || recordSize > record.size()) return false;
  const ByteView stored = record.first(recordSize);
  const auto decoded = DecodeMacroRecord(stored);
  if (!decoded) return false;
  const std::u16string name = MacroSubKeyName(decoded->macroId);
  if (RegKey existing = RegKey::Open(registry_, SubKeyPath(name)))
    return registry_.SetValue(existing.handle(), u"", kRegBinary, stored) == RegStatus::Ok;
  RegKey macroKey = RegKey::Create(registry_, kMacroKeyPath);
  if (!macroKey) return false;
  RegKey created = RegKey::Create(registry_, name, nullptr, macroKey.handle());
  if (!created) return false;
  return registry_.SetValue(created.handle(), u"", kRegBinary, stored) == RegStatus::Ok;
}

bool MacroStore::WriteMacro(const MacroRecord& record) {
  // The record's own size field decides, as for stored bytes: a record that claims fewer bytes than a
  // record with one event is refused.
  if (record.recordSize < 68 || (record.formatTag >> 16) != 0xE8E8) return false;
  // A damaged stored value can claim up to 4 GB; written back, the missing bytes would be made up (and a
  // rename would run out of memory). A record read from the registry claims at most the bytes it was read
  // from; one built from the event list counts its list's items, dropped leading pauses included.
  if (!record.raw.empty() && record.recordSize > record.raw.size()) return false;
  return WriteMacro(EncodeMacroRecord(record));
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

std::optional<MacroRecord> MacroStore::BuildMacroRecord(EventListModel& list, std::u16string_view loopText,
                                                        const MacroListItem& macro) {
  if (list.rows.empty()) return std::nullopt;
  MergeAdjacentDelays(list);
  MacroRecord record;
  record.recordSize = std::uint32_t(kMacroRecordHeaderSize + 4 * list.rows.size());
  record.formatTag = kMacroRecordTag;
  bool keySeen = false;
  for (const EventRow& row : list.rows) {
    if (row.code == kEventListRelease) record.events.push_back(MacroEvent::Of(MacroEventKind::KeyRelease, row.value));
    else if (row.code == kEventListPress) record.events.push_back(MacroEvent::Of(MacroEventKind::KeyPress, row.value));
    else if (row.code == kEventListDelay && keySeen) record.events.push_back(MacroEvent::Of(MacroEventKind::Delay, row.value));
    keySeen = keySeen || row.code == kEventListRelease || row.code == kEventListPress;  // leading delays are dropped
  }
  const bool singlePress = record.events.size() == 1 && record.events[0].Is(MacroEventKind::KeyPress);
  record.loopCount = singlePress ? kSingleKeyPressLoop : ParseLoopCount(loopText);
  record.macroId = macro.macroId;
  record.name = macro.name.substr(0, kMacroNameUnits - 1);
  return record;
}

void MacroStore::LoadMacroToList(const MacroRecord& record, EventListModel& list, std::u16string& loopText) {
  list.rows.clear();
  list.selection = -1;
  loopText = record.loopCount == kSingleKeyPressLoop ? u"1" : Widen(std::to_string(std::int32_t(record.loopCount)));
  for (const MacroEvent& event : record.events) {
    if (event.Is(MacroEventKind::KeyRelease)) list.rows.push_back(MakeKeyRow(kEventListRelease, event.value));
    else if (event.Is(MacroEventKind::KeyPress)) list.rows.push_back(MakeKeyRow(kEventListPress, event.value));
    else if (event.Is(MacroEventKind::Delay)) list.rows.push_back(MakeDelayRow(event.value));
    else {
      debug_.Write(u"LoadMacroToList:  Not a vaild item");
      return;
    }
    list.selection = int(list.rows.size()) - 1;
  }
}

}  // namespace tarn
