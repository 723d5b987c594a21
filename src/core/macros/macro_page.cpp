#include "core/macros/macro_page.h"

#include <algorithm>

#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/platform/clock_port.h"
#include "core/platform/dialogs_port.h"
#include "core/platform/key_hook_port.h"
#include "core/platform/notification_port.h"
#include "core/settings/settings_model.h"
#include "core/util/number.h"

namespace tarn {

void MacroPage::Open() {
  store_.EnumMacros(macros_.rows);
  macros_.selection = int(macros_.rows.size()) - 1;  // each listed row became the selection
  LoadSelectedMacro();
  currentRow_ = macros_.selection;
}

void MacroPage::LoadSelectedMacro() {
  events_ = {};
  if (macros_.selection < 0 || macros_.selection >= int(macros_.rows.size())) return;
  if (const auto record = store_.ReadMacro(macros_.rows[std::size_t(macros_.selection)].macroId))
    store_.LoadMacroToList(*record, events_, loopText_);
}

void MacroPage::Save() {
  const int row = recording_ ? currentRow_ : macros_.selection;
  if (row < 0 || row >= int(macros_.rows.size())) return;
  if (const auto record = MacroStore::BuildMacroRecord(events_, loopText_, macros_.rows[std::size_t(row)]))
    store_.WriteMacro(*record);
}

void MacroPage::HookOff() {
  hook_.SetHookStatus(false);
  captureOn_ = false;
}

void MacroPage::StartRecording() {
  // A key capture under way would take the recorded keys into the value edit, and its OK would apply them
  // to the list the recording replaces: the editor closes and the capture ends first.
  captureOn_ = false;
  CloseEditor();
  events_ = {};
  keyCount_ = 0;
  lastTick_ = 0;
  hook_.SetReceiveWindow();
  hook_.SetHookStatus(true);
  recording_ = true;
}

void MacroPage::EndRecording() {
  hook_.SetHookStatus(false);
  Save();
  recording_ = false;
  MacrosChanged();
}

void MacroPage::RecordClicked() {
  if (macros_.selection < 0) return;
  if (recording_) EndRecording();
  else StartRecording();
}

void MacroPage::StopRecording() {
  if (macros_.selection < 0) return;
  if (recording_) {
    EndRecording();
    return;
  }
  // Nothing to keep: saving what the list shows would rewrite, on every page switch, a stored macro the
  // list could not show whole (one with an event of an unknown kind) without what follows that event.
  hook_.SetHookStatus(false);
}

std::uint32_t MacroPage::FreeMacroId(std::uint32_t wanted) const {
  // The tick count repeats every 4.7 hours: a new macro must not take the id, and so the record, of
  // another one. Id 0 is taken too: it means "no macro" in a Profile's macro links.
  auto used = [&](std::uint32_t id) {
    return id == 0 || std::any_of(macros_.rows.begin(), macros_.rows.end(), [&](const auto& r) { return r.macroId == id; }) ||
           store_.HasSubKey(id);
  };
  std::uint32_t id = wanted & 0xFFFFFF;
  for (std::uint32_t tries = 0; tries < 0x1000000 && used(id); ++tries) id = (id + 1) & 0xFFFFFF;
  return id;
}

std::optional<int> MacroPage::NewMacro() {
  if (macros_.rows.size() >= kMaxMacros) return std::nullopt;
  macros_.rows.push_back({FitTextField(language_.Text("str_new_macro")), FreeMacroId(clock_.TickCount())});
  macros_.selection = int(macros_.rows.size()) - 1;
  currentRow_ = macros_.selection;
  LoadSelectedMacro();
  loopText_ = u"1";
  noDelay_ = false;
  MacrosChanged();
  return macros_.selection;
}

void MacroPage::DeleteMacro() {
  if (macros_.selection < 0 || macros_.selection >= int(macros_.rows.size())) return;
  const std::uint32_t id = macros_.rows[std::size_t(macros_.selection)].macroId;
  const bool inUse = std::any_of(profiles_.entries.begin(), profiles_.entries.end(), [&](const ProfileEntry& e) {
    return std::find(e.macroIds.begin(), e.macroIds.end(), id) != e.macroIds.end();
  });
  if (inUse) {
    dialogs_.ShowInfoBox(language_.Text("str_macro_msg8"), InfoBoxMode::OkOnly);
  } else {
    store_.DeleteMacro(id);  // a macro never saved has no sub-key; that failure does not matter
    macros_.rows.erase(macros_.rows.begin() + macros_.selection);
    macros_.selection = -1;
    // No macro's events are shown now: the one that moves up into the deleted row loads when selected.
    currentRow_ = -1;
  }
  events_ = {};
  if (!inUse) MacrosChanged();
}

void MacroPage::MacroSelectionChanged(int selection) {
  macros_.selection = selection;
  if (selection == currentRow_) return;
  if (recording_) EndRecording();
  currentRow_ = selection;
  LoadSelectedMacro();
  if (events_.rows.empty()) loopText_ = u"1";
}

void MacroPage::MacroRenamed(int row, std::u16string name) {
  if (row < 0 || row >= int(macros_.rows.size())) return;
  MacroListItem& item = macros_.rows[std::size_t(row)];
  item.name = std::move(name);
  if (auto record = store_.ReadMacro(item.macroId)) {  // else stored with its first event
    record->name = item.name.substr(0, kMacroNameUnits - 1);
    if (!store_.WriteMacro(*record))
      notifications_.ShowMessage(u"      Rename Error     ", u"Warning", MessageButtons::Ok);
  }
  MacrosChanged();
}

void MacroPage::LoopEdited(std::u16string text) {
  loopText_ = std::move(text);
  Save();
}

std::optional<std::u16string> MacroPage::CheckLoopEdit() const {
  const auto number = ParseDecimal(std::u16string_view(loopText_).substr(0, 100));
  if (!number || *number == 0) return u"1";
  if (*number < 0 || *number > kMaxLoopEditValue) return u"65534";
  return std::nullopt;
}

int MacroPage::KeyHooked(std::uint32_t virtualKey, std::uint32_t flags) {
  if (virtualKey == lastKey_.key && (flags & kKeyReleaseFlag) == (lastKey_.flags & kKeyReleaseFlag)) return 0;
  if (captureOn_) {
    editor_.valueText = std::u16string(KeyNameLookup(std::uint8_t(virtualKey)));
    capturedKey_ = virtualKey;
    return 1;
  }
  // A key the hook library posted just before the recording stopped (or the page was left) arrives
  // after it: it belongs to no recording.
  if (!recording_) return 1;
  if (keyCount_ >= kMaxRecordedKeys) return 1;
  if (!noDelay_) {
    const std::uint32_t now = clock_.TickCount();
    if (lastTick_ != 0) events_.rows.push_back(MakeDelayRow(now - lastTick_));
    lastTick_ = now;
  }
  events_.rows.push_back(MakeKeyRow((flags & kKeyReleaseFlag) ? kEventListRelease : kEventListPress, virtualKey));
  events_.selection = int(events_.rows.size()) - 1;
  ++keyCount_;
  lastKey_ = {virtualKey, flags};
  return 1;
}

void MacroPage::InsertEvent() {
  editor_.upperPanel = false;
  editor_.choicesVisible = true;
}

void MacroPage::KeyChoiceClicked() {
  if (recording_) return;
  editor_.keyChoiceChecked = true;
  editor_.delayChoiceChecked = false;
  editor_.valueText.clear();
  editor_.valueEditVisible = true;
  editor_.okVisible = true;
  editor_.lowerPanel = false;
  hintText_ = language_.Text("str_macro_msg1");
  capturedKey_ = 0;
  hook_.SetReceiveWindow();
  hook_.SetHookStatus(true);
  captureOn_ = true;
}

void MacroPage::DelayChoiceClicked() {
  if (recording_) return;
  editor_.keyChoiceChecked = false;
  editor_.delayChoiceChecked = true;
  editor_.valueText.clear();
  editor_.valueEditVisible = true;
  editor_.okVisible = true;
  editor_.lowerPanel = false;
  hintText_ = language_.Text("str_macro_msg2");
  HookOff();
}

void MacroPage::ModifyEvent() {
  editor_.valueText.clear();
  editor_.valueEditVisible = true;
  editor_.okVisible = true;
  editor_.lowerPanel = false;
  hintText_ = language_.Text("str_macro_msg4");
  const int s = events_.selection;
  if (s >= 0 && s < int(events_.rows.size()) && events_.rows[std::size_t(s)].code != kEventListDelay) {
    hook_.SetReceiveWindow();
    hook_.SetHookStatus(true);
    captureOn_ = true;
  }
}

void MacroPage::CloseEditor() {
  editor_ = MacroEditorView{};
  hintText_.clear();
}

void MacroPage::OkClicked() {
  if (recording_) return;
  auto& rows = events_.rows;
  const int s = events_.selection;
  const bool selected = s >= 0 && s < int(rows.size());
  const auto at = [&](int row) { return rows.begin() + row; };
  const auto value = ParseDecimal(editor_.valueText);

  if (editor_.choicesVisible) {  // an insert
    if (!selected) {
      HookOff();
    } else if (editor_.keyChoiceChecked) {
      HookOff();
      if (capturedKey_ != 0) {
        rows.insert(at(s), MakeKeyRow(kEventListRelease, capturedKey_));
        rows.insert(at(s), MakeKeyRow(kEventListPress, capturedKey_));
        events_.selection = s + 1;
      }
    } else if (editor_.delayChoiceChecked && value && s > 0) {
      const std::uint32_t n = std::uint32_t(*value) & 0xFFFFFF;
      // A delay next to a delay grows it instead of adding a row.
      const int neighbour = rows[std::size_t(s - 1)].code == kEventListDelay ? s - 1
                            : rows[std::size_t(s)].code == kEventListDelay   ? s
                                                                             : -1;
      if (neighbour >= 0) {
        rows[std::size_t(neighbour)] = MakeDelayRow(std::min(rows[std::size_t(neighbour)].value + n, kMaxMergedDelay));
        events_.selection = neighbour;
      } else {
        rows.insert(at(s), MakeDelayRow(n));
        events_.selection = s;
      }
    }
  } else if (!selected) {  // a modify
    HookOff();
  } else if (rows[std::size_t(s)].code != kEventListDelay) {
    HookOff();
    if (capturedKey_ != 0) rows[std::size_t(s)] = MakeKeyRow(rows[std::size_t(s)].code, capturedKey_);
  } else if (value) {
    rows[std::size_t(s)] = MakeDelayRow(std::uint32_t(std::clamp<std::int64_t>(*value, 0, 0xFFFFFF)));
  }
  CloseEditor();
  Save();
}

void MacroPage::DeleteEvent() {
  const int s = events_.selection;
  if (s < 0 || s >= int(events_.rows.size())) return;
  events_.rows.erase(events_.rows.begin() + s);
  events_.selection = -1;
  if (!events_.rows.empty()) Save();
}

}  // namespace tarn
