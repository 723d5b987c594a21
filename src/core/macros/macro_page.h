#pragma once
// What the macro page decides: the list of macros, recording keys, inserting, modifying and deleting
// events, the loop count, and saving every change at once. The window shows the state and forwards
// clicks, list notifications and hooked keys here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/macros/macro_store.h"

namespace tarn {

class ClockPort;
class DialogsPort;
class KeyHookPort;
class LanguageTable;
class NotificationPort;
struct ProfileTable;

inline constexpr std::size_t kMaxMacros = 101;
inline constexpr std::uint32_t kMaxRecordedKeys = 159;
inline constexpr std::uint32_t kMaxLoopEditValue = 65534;

// The last key a recording took, kept for the whole run of the program (the repeat filter).
struct RecordedKeyMemory {
  std::uint32_t key = 0;
  std::uint32_t flags = 0;
};

struct MacroListModel {
  std::vector<MacroListItem> rows;
  int selection = -1;
};

// The insert/modify editor on the right of the page.
struct MacroEditorView {
  bool upperPanel = true;  // covers the key and delay choices
  bool lowerPanel = true;  // covers the value edit and OK
  bool choicesVisible = false;
  bool keyChoiceChecked = false;
  bool delayChoiceChecked = false;
  bool valueEditVisible = false;
  bool okVisible = false;
  std::u16string valueText;
  bool operator==(const MacroEditorView&) const = default;
};

class MacroPage {
 public:
  MacroPage(MacroStore& store, const ProfileTable& profiles, const LanguageTable& language, ClockPort& clock,
            KeyHookPort& hook, DialogsPort& dialogs, NotificationPort& notifications, RecordedKeyMemory& lastKey)
      : store_(store), profiles_(profiles), language_(language), clock_(clock), hook_(hook), dialogs_(dialogs),
        notifications_(notifications), lastKey_(lastKey) {}

  // Called whenever the list of stored macros changed (one created, renamed or deleted, or a recording
  // saved): the other windows show the macros' names and must follow.
  void OnMacrosChanged(std::function<void()> macrosChanged) { macrosChanged_ = std::move(macrosChanged); }

  // Lists the macros, selects and loads the last one.
  void Open();

  // Buttons. Record closes an open editor and ends its key capture before recording; the editor's
  // choices and OK do nothing while recording.
  void RecordClicked();
  // Returns the row on which the window opens the name editor, when a macro was created.
  std::optional<int> NewMacro();
  void DeleteMacro();
  void InsertEvent();
  void KeyChoiceClicked();
  void DelayChoiceClicked();
  void ModifyEvent();
  void OkClicked();
  void DeleteEvent();
  void NoDelayClicked() { noDelay_ = !noDelay_; }

  // The user typed into the value edit or the loop edit (the loop edit saves at once).
  void ValueEdited(std::u16string text) { editor_.valueText = std::move(text); }
  void LoopEdited(std::u16string text);
  // The 2-second check of the loop edit; the text to put into it when it must change.
  std::optional<std::u16string> CheckLoopEdit() const;

  // A hooked key; returns 0 when the repeat filter dropped it, else 1. Outside a capture or a recording
  // (a key posted before Stop that arrives after it) the key is ignored.
  int KeyHooked(std::uint32_t virtualKey, std::uint32_t flags);
  // The macro list's selection changed (by a click or by the keyboard). The macro is loaded when it is not
  // the one the events belong to: judged by the selection, never by the row under the mouse, which the
  // keyboard does not move, so that the events of one macro are never saved into another.
  void MacroSelectionChanged(int selection);
  // The user selected an event row.
  void EventSelected(int row) { events_.selection = row; }
  // The name editor renamed a macro row.
  void MacroRenamed(int row, std::u16string name);
  // The main window leaves the page (page switch, close, minimise): the hook goes off and a recording
  // under way is saved.
  void StopRecording();

  const MacroListModel& macros() const { return macros_; }
  const EventListModel& events() const { return events_; }
  const MacroEditorView& editor() const { return editor_; }
  const std::u16string& loopText() const { return loopText_; }
  const std::u16string& hintText() const { return hintText_; }
  bool recording() const { return recording_; }
  bool buttonsEnabled() const { return !recording_; }
  // The insert/modify editor (its choices, the value edit and OK) takes no input while recording.
  bool editorEnabled() const { return !recording_; }
  bool noDelay() const { return noDelay_; }
  int currentRow() const { return currentRow_; }
  // Key of the record button's caption.
  std::string_view recordCaptionKey() const { return recording_ ? "str_macro_end" : "str_macro_start"; }

 private:
  void LoadSelectedMacro();
  void Save();
  void StartRecording();
  void EndRecording();
  void CloseEditor();
  void HookOff();
  bool Recording() const { return recording_; }
  std::uint32_t FreeMacroId(std::uint32_t wanted) const;
  void MacrosChanged() const {
    if (macrosChanged_) macrosChanged_();
  }

  MacroStore& store_;
  const ProfileTable& profiles_;
  const LanguageTable& language_;
  ClockPort& clock_;
  KeyHookPort& hook_;
  DialogsPort& dialogs_;
  NotificationPort& notifications_;
  RecordedKeyMemory& lastKey_;
  std::function<void()> macrosChanged_;

  MacroListModel macros_;
  EventListModel events_;
  MacroEditorView editor_;
  std::u16string loopText_ = u"1";
  std::u16string hintText_;
  bool recording_ = false;
  bool noDelay_ = false;
  std::uint32_t keyCount_ = 0;
  std::uint32_t lastTick_ = 0;
  int currentRow_ = -1;
  bool captureOn_ = false;
  std::uint32_t capturedKey_ = 0;
};

}  // namespace tarn
