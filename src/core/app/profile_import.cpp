/*
 * Applies a document that has already been read to the current Profile in settings. A program
 * bound to another Profile is refused, and each distinct macro is stored under a new id. Only
 * after that are the model, the current entry's macro ids and its program replaced. A failed macro
 * write deletes the macros this call stored, so a refusal leaves the settings untouched.
 */
#include "core/app/profile_document.h"

#include <set>
#include <vector>

#include "core/macros/macro_store.h"
#include "core/settings/function_kind.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"

// Putting a document that has been read into the current Profile.

namespace tarn {

// Tries each id from 1 to 0xFFFFFF once, starting just after seed and wrapping. Seed 5 tries 6
// first, and seed 0xFFFFFF tries 1 first. Returns nothing when all are taken.
std::optional<std::uint32_t> FreshMacroId(std::uint32_t seed, const std::function<bool(std::uint32_t)>& taken) {
  for (std::uint32_t n = 0; n < 0xFFFFFF; ++n) {
    const std::uint32_t id = (seed + n) % 0xFFFFFF + 1;  // 1 to 0xFFFFFF: 0 means no macro
    if (!taken(id)) return id;
  }
  return std::nullopt;
}

std::optional<DocumentError> ImportTravellingProfile(const TravellingProfile& profile, SettingsState& settings,
                                                     MacroStore& macros, std::uint32_t idSeed) {
  if (profile.program && !profile.program->empty()) {
    for (std::size_t k = 0; k < kProfileCount; ++k)
      if (k != settings.currentProfile && SameFileName(settings.profiles.entries[k].programPath, *profile.program))
        return DocumentError{"program", ToUtf8(*profile.program) + " is bound to Profile " + std::to_string(k + 1)};
  }

  // Equal macros are stored once; every id is new, so no stored macro is overwritten.
  std::array<std::uint32_t, kButtonCount> ids{};
  std::vector<std::uint32_t> stored;
  std::set<std::uint32_t> referenced;
  // The ids of every Profile, the current one too, count as taken even when the store lacks them.
  for (const auto& entry : settings.profiles.entries) referenced.insert(entry.macroIds.begin(), entry.macroIds.end());
  const auto undo = [&] {
    for (const std::uint32_t id : stored) macros.DeleteMacro(id);
  };
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (!profile.macros[i]) continue;
    const MacroRecord& record = *profile.macros[i];
    // An earlier button with an equal name, loop count and events lends its id, and the loop stops
    // once one is found.
    for (std::size_t j = 0; j < i && ids[i] == 0; ++j) {
      const auto& earlier = profile.macros[j];
      if (earlier && earlier->name == record.name && earlier->loopCount == record.loopCount && earlier->events == record.events)
        ids[i] = ids[j];
    }
    if (ids[i] != 0) continue;
    const auto id = FreshMacroId(idSeed, [&](std::uint32_t candidate) {
      return referenced.contains(candidate) || macros.HasSubKey(candidate);
    });
    MacroRecord copy = record;
    if (id) copy.macroId = *id;
    if (!id || !macros.WriteMacro(copy)) {
      undo();
      return DocumentError{"buttons[" + std::to_string(i) + "].macro", "the macro could not be stored"};
    }
    ids[i] = *id;
    referenced.insert(*id);
    stored.push_back(*id);
  }

  // The trailing byte keeps its value across the model replacement.
  const std::uint8_t trailing = settings.trailingByte;
  settings.model = profile.model;
  settings.trailingByte = trailing;
  ProfileEntry& entry = settings.Current();
  // A document without buttons leaves the macro ids as they were. Otherwise each non-macro button
  // gets 0.
  if (profile.hasButtons)
    for (std::size_t i = 0; i < kButtonCount; ++i)
      entry.macroIds[i] = profile.model.buttons[i].kind == kKindMacro ? ids[i] : 0;
  if (profile.program) {
    entry.programPath = *profile.program;
    // A program given as empty clears the binding and turns automatic switching off.
    entry.autoSwitch = profile.program->empty() ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace tarn
