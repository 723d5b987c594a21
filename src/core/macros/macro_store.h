#pragma once
// Macros in the registry: one sub-key per macro below the macro key, named by the macro's id in eight
// lower-case hex digits, holding the macro record as its default value. Also the rules that turn the
// macro page's event list into a record and back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/macros/macro_record.h"
#include "core/util/bytes.h"

namespace tarn {

class DebugOutputPort;
class RegistryPort;

// The macro key; a macro's sub-key is this path, a backslash and its name.
inline constexpr std::u16string_view kMacroKeyPath = u"Software\\KELVO\\TarnMouse\\Macro";
inline constexpr std::uint32_t kSingleKeyPressLoop = 0xFFFE;
inline constexpr std::uint32_t kMaxLoopCount = 0xFFFD;
inline constexpr std::uint32_t kMaxMergedDelay = 327670;
inline constexpr std::size_t kMacroNameUnits = 20;  // 19 characters and a NUL

// Codes of the macro page's event list.
inline constexpr std::uint8_t kEventListRelease = 2;
inline constexpr std::uint8_t kEventListPress = 3;
inline constexpr std::uint8_t kEventListDelay = 4;

// "%08x" of the id.
std::u16string MacroSubKeyName(std::uint32_t macroId);

// True when a value is listed: binary, and either its recordSize is at least 68 or its tag is ours.
bool IsAcceptedMacroValue(std::uint32_t type, ByteView value);

struct MacroListItem {
  std::u16string name;
  std::uint32_t macroId = 0;
  bool operator==(const MacroListItem&) const = default;
};

// One row of the macro page's event list: item data (code << 24) | value, and the text shown.
struct EventRow {
  std::uint8_t code = 0;
  std::uint32_t value = 0;  // 24 bits
  std::u16string text;
  std::uint32_t ItemData() const { return std::uint32_t(code) << 24 | (value & 0xFFFFFF); }
  bool operator==(const EventRow&) const = default;
};

struct EventListModel {
  std::vector<EventRow> rows;
  int selection = -1;
};

// Row texts: the key's name, or "<n>  ms" for a delay.
EventRow MakeKeyRow(std::uint8_t code, std::uint32_t virtualKey);
EventRow MakeDelayRow(std::uint32_t milliseconds);

class MacroStore {
 public:
  MacroStore(RegistryPort& registry, DebugOutputPort& debug) : registry_(registry), debug_(debug) {}

  // Lists the accepted macros in registry order; false (list untouched) when the macro key is missing.
  bool EnumMacros(std::vector<MacroListItem>& list);
  // The macro's record (its stored bytes in `raw`); nothing when it is missing, not binary or incomplete.
  std::optional<MacroRecord> ReadMacro(std::uint32_t macroId);
  // Stores a record under its id; refuses a record that is not ours or shorter than it claims.
  bool WriteMacro(ByteView record);
  // False only when the registry refuses the delete; a missing macro key changes nothing.
  bool DeleteMacro(std::uint32_t macroId);

  // For the function menu: the sub-key name at an enumeration index, and the record of a sub-key when it
  // passes the listing's acceptance rule.
  std::optional<std::u16string> SubKeyAt(std::uint32_t index);
  std::optional<MacroRecord> ReadListedRecord(std::u16string_view subKeyName);
  // Whether a macro's sub-key exists (with or without a record).
  bool HasSubKey(std::uint32_t macroId);

  // The macro page's event list and loop edit to a record, merging adjacent delays in the list first.
  // Nothing when the list is empty.
  static std::optional<MacroRecord> BuildMacroRecord(EventListModel& list, std::u16string_view loopText,
                                                     const MacroListItem& macro);
  // Stores a record built in memory or read (its stored bytes are what is written).
  bool WriteMacro(const MacroRecord& record);
  // A record into the event list and loop edit. An unknown event stops the loading with a line on the
  // debugger output; the events loaded so far stay.
  void LoadMacroToList(const MacroRecord& record, EventListModel& list, std::u16string& loopText);

 private:
  struct Value {
    std::uint32_t type = 0;
    Bytes data;
  };
  std::optional<Value> ReadSubKeyValue(std::u16string_view subKeyName);
  RegistryPort& registry_;
  DebugOutputPort& debug_;
};

// The loop edit's number: 1 for anything that is not a number or is 0, at most 65533 (compared unsigned).
std::uint32_t ParseLoopCount(std::u16string_view text);
// Merges every run of adjacent delays into one, capped at 327670 ms.
void MergeAdjacentDelays(EventListModel& list);

}  // namespace tarn
