// Any bytes as a stored macro record: the reader never reads past them; a record the store accepts back
// (as a rename writes it) reads back the same, and encoded for the mouse it never runs past the 512-byte
// block and reads back with the same loop count, the same keys in the same order and no more pause than
// it asked for.

#include <memory>
#include <vector>

#include "core/device/macro_encoding.h"
#include "core/keys/key_names.h"
#include "core/macros/macro_record.h"
#include "core/macros/macro_store.h"
#include "core/platform/portable/memory_registry.h"
#include "fuzz_check.h"
#include "targets.h"
#include "shared/recording_debug_output.h"

namespace tarn::fuzz {

int Macro(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the given size, so that reading one byte too far is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto record = DecodeMacroRecord(bytes);
  if (!record) return 0;

  MemoryRegistry registry;
  RecordingDebugOutput debug;
  MacroStore store(registry, debug);
  if (store.WriteMacro(*record)) {
    const auto again = store.ReadMacro(record->macroId);
    TARN_CHECK(again.has_value());
    TARN_CHECK(again->macroId == record->macroId && again->loopCount == record->loopCount);
    // A stored name that fills its field without a terminator reads as 20 units; written back, it keeps
    // the 19 that fit before the terminator.
    TARN_CHECK(again->name == record->name.substr(0, kMacroNameUnits - 1) && again->events == record->events);
  }

  auto block = std::make_unique<MacroBlock>();
  const int units = EncodeMacroBlock(*record, *block);
  TARN_CHECK(units >= 1 && units <= kMacroBlockUnits);
  const DecodedMacro decoded = DecodeMacroBlock(*block);
  TARN_CHECK(decoded.wellFormed);
  TARN_CHECK(decoded.loopCount == std::uint16_t(record->loopCount));

  // The keys that fit come back in order; the block may cut the list short, never reorder it.
  std::vector<MacroStep> keysAsked;
  std::uint64_t pauseAsked = 0;
  for (const MacroEvent& event : record->events) {
    if (event.Is(MacroEventKind::KeyPress) || event.Is(MacroEventKind::KeyRelease)) {
      const auto kind = event.Is(MacroEventKind::KeyPress) ? MacroStep::Kind::Press : MacroStep::Kind::Release;
      keysAsked.push_back({kind, KeyUsageOf(event.value), 0});
    } else if (event.Is(MacroEventKind::Delay)) {
      pauseAsked += event.value;
    }
  }
  std::size_t key = 0;
  std::uint64_t pauseGot = 0;
  for (const MacroStep& step : decoded.steps) {
    if (step.kind == MacroStep::Kind::Pause) {
      pauseGot += step.milliseconds;
      continue;
    }
    TARN_CHECK(key < keysAsked.size() && step == keysAsked[key]);
    ++key;
  }
  TARN_CHECK(pauseGot <= pauseAsked);
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::Macro)
