#include "core/device/macro_encoding.h"

#include <algorithm>
#include <optional>

#include "core/keys/key_names.h"
#include "core/macros/macro_record.h"

namespace tarn {

namespace {

// Longest pauses a key unit can carry without turning into another kind of unit: a press byte
// runs from 0x01 to 0x80, a release byte from 0x81 to 0xFF.
constexpr std::uint32_t kMaxPressPauseSteps = 0x7F;
constexpr std::uint32_t kMaxReleasePauseSteps = 0x7E;
constexpr std::uint32_t kMaxShortDelay = 1270;
constexpr std::uint32_t kMaxCount = 0xFFFF;

class BlockWriter {
 public:
  explicit BlockWriter(MacroBlock& block) : block_(block) {}

  int NextUnit() const { return next_; }
  bool Fits(int units) const { return next_ + units <= kMacroBlockUnits; }

  void Key(std::uint8_t first, std::uint8_t usage) {
    Put(first, usage);
    lastKey_ = first;
    lastPause_ = 0;
  }
  void LongPause(std::uint8_t stepCode, std::uint32_t count) {
    Put(0x00, stepCode);
    Put(std::uint8_t(count >> 8), std::uint8_t(count));
    lastKey_ = 0;
  }
  void Empty() {
    ++next_;
    lastKey_ = 0;
  }
  // Adds a short pause to the key unit just written, when it has room for it.
  bool FoldPause(std::uint32_t steps) {
    const std::uint32_t room = lastKey_ == kUnitKeyPress     ? kMaxPressPauseSteps
                               : lastKey_ == kUnitKeyRelease ? kMaxReleasePauseSteps
                                                             : 0;
    if (lastPause_ + steps > room) return false;
    lastPause_ += steps;
    block_[2 * (next_ - 1)] = std::uint8_t(lastKey_ + lastPause_);
    return true;
  }

 private:
  void Put(std::uint8_t first, std::uint8_t second) {
    block_[2 * next_] = first;
    block_[2 * next_ + 1] = second;
    ++next_;
  }

  MacroBlock& block_;
  int next_ = 1;
  std::uint8_t lastKey_ = 0;  // first byte of the key unit just written, 0 when the last unit is none
  std::uint32_t lastPause_ = 0;
};

struct LongForm {
  std::uint8_t stepCode;
  std::uint32_t count;
};

// A pause of 1271 ms or more in the coarsest step that still counts it in 16 bits; nothing when it is
// too long for any.
std::optional<LongForm> LongFormOf(std::uint32_t ms) {
  if (ms <= 20 * kMaxCount) return LongForm{kStep20ms, ms / 20};
  if (ms <= 50 * kMaxCount) return LongForm{kStep50ms, ms / 50};
  if (ms <= 100 * kMaxCount) return LongForm{kStep100ms, ms / 100};
  return std::nullopt;
}

}  // namespace

namespace {

// `complete` turns false when an event found no room in the block and the rest was left out.
int EncodeBlock(const MacroRecord& record, MacroBlock& block, bool& complete) {
  complete = false;
  block.fill(0);
  // The loop count's low 16 bits, high byte first.
  block[0] = std::uint8_t(record.loopCount >> 8);
  block[1] = std::uint8_t(record.loopCount);

  BlockWriter out(block);
  // An event without room ends the encoding: it and the rest are left out.
  for (std::size_t i = 0; i < record.events.size(); ++i) {
    const MacroEvent& event = record.events[i];
    const std::uint32_t v = event.value & 0xFFFFFF;
    if (event.Is(MacroEventKind::KeyPress) || event.Is(MacroEventKind::KeyRelease)) {
      if (!out.Fits(1)) return out.NextUnit();
      out.Key(event.Is(MacroEventKind::KeyPress) ? kUnitKeyPress : kUnitKeyRelease, KeyUsageOf(v));
    } else if (event.Is(MacroEventKind::Delay) && i == 0) {
      // A leading pause is always counted in 100 ms steps; a longer one than 16 bits can count is cut
      // to the longest rather than wrapped.
      if (!out.Fits(2)) return out.NextUnit();
      out.LongPause(kStep100ms, std::min(v / 100, kMaxCount));
    } else if (event.Is(MacroEventKind::Delay) && v <= kMaxShortDelay) {
      const std::uint32_t steps = v / 10;
      if (steps == 0 || out.FoldPause(steps)) continue;
      // No key unit to carry it (or it is full): a long pause keeps the time and the key intact.
      if (v / 20 == 0) continue;
      if (!out.Fits(2)) return out.NextUnit();
      out.LongPause(kStep20ms, v / 20);
    } else if (event.Is(MacroEventKind::Delay)) {
      const auto form = LongFormOf(v);
      if (!form) {
        // Too long for the format: the pause is left out, its unit stays empty.
        if (!out.Fits(1)) return out.NextUnit();
        out.Empty();
        continue;
      }
      if (!out.Fits(2)) return out.NextUnit();
      out.LongPause(form->stepCode, form->count);
    } else {
      if (!out.Fits(1)) return out.NextUnit();
      out.Empty();
    }
  }
  complete = true;
  return out.NextUnit();
}

}  // namespace

int EncodeMacroBlock(const MacroRecord& record, MacroBlock& block) {
  bool complete = false;
  return EncodeBlock(record, block, complete);
}

bool MacroFitsBlock(const MacroRecord& record) {
  MacroBlock block{};
  bool complete = false;
  EncodeBlock(record, block, complete);
  return complete;
}

DecodedMacro DecodeMacroBlock(const MacroBlock& block) {
  DecodedMacro macro;
  macro.loopCount = std::uint16_t(block[0] << 8 | block[1]);
  auto pause = [&](std::uint32_t ms) {
    if (ms) macro.steps.push_back({MacroStep::Kind::Pause, 0, ms});
  };
  for (int k = 1; k < kMacroBlockUnits; ++k) {
    const std::uint8_t a = block[2 * k], b = block[2 * k + 1];
    if (a == 0 && b == 0) continue;
    if (a == 0) {
      static constexpr std::uint32_t kStepMs[] = {0, 20, 50, 100};
      if (b > kStep100ms || k + 1 >= kMacroBlockUnits) {
        macro.wellFormed = false;
        continue;
      }
      ++k;
      pause(kStepMs[b] * std::uint32_t(block[2 * k] << 8 | block[2 * k + 1]));
    } else if (a < kUnitKeyRelease) {
      macro.steps.push_back({MacroStep::Kind::Press, b, 0});
      pause(10u * (a - kUnitKeyPress));
    } else {
      macro.steps.push_back({MacroStep::Kind::Release, b, 0});
      pause(10u * (a - kUnitKeyRelease));
    }
  }
  return macro;
}

}  // namespace tarn
