#include "core/app/profile_bar.h"

#include "core/app/modal_count.h"
#include "core/app/settings_writer.h"
#include "core/app/write_notices.h"
#include "core/i18n/language_table.h"
#include "core/macros/macro_store.h"
#include "core/platform/dialogs_port.h"
#include "core/platform/foreground_port.h"
#include "core/settings/settings_store.h"
#include "core/util/text.h"
#include "core/util/flag_scope.h"

namespace tarn {

namespace {

// A Profile the automatic switch can select: a valid entry with its box checked and a program chosen.
bool BoundToProgram(const ProfileEntry& entry) {
  return entry.entryTag == kEntryTag && entry.autoSwitch && !entry.programPath.empty();
}

}  // namespace

void ProfileBar::ShowLoadedProfiles() {
  view_.tabsChecked.fill(false);
  for (std::size_t k = 0; k < kProfileCount; ++k) {
    const ProfileEntry& entry = settings_.profiles.entries[k];
    if (entry.entryTag == kEntryTag && entry.isCurrent) {
      view_.tabsChecked[k] = true;
      view_.currentProfileIndex = int(k);
    }
  }
  // The box shows the binding the current Profile was saved with.
  view_.autoSwitchChecked = settings_.Current().autoSwitch != 0;
  RefreshFromModel();
}

void ProfileBar::TabClicked(int k) {
  view_.tabsChecked.fill(false);
  view_.tabsChecked[std::size_t(k)] = true;
  SelectProfile(k, false);
}

bool ProfileBar::SelectProfile(int k, bool writeToMouse) {
  ProfileEntry& entry = settings_.profiles.entries[std::size_t(k)];
  const SettingsModel before = settings_.model;
  const std::uint8_t trailingBefore = settings_.trailingByte;
  ProfileReadResult result = store_.ReadProfileFile(entry.filePath, entry.displayName, true);
  // A Profile used for the first time has just been given its factory file: select it with that.
  if (result == ProfileReadResult::Missing)
    result = store_.ReadProfileFile(entry.filePath, entry.displayName, false);
  if (result != ProfileReadResult::Loaded) {
    // The failed load may have left factory settings or a damaged file's bytes in the model; the next
    // Apply would save them over the current Profile. The current Profile's settings and tab come back.
    settings_.model = before;
    settings_.trailingByte = trailingBefore;
    view_.tabsChecked.fill(false);
    view_.tabsChecked[std::size_t(view_.currentProfileIndex)] = true;
    return false;
  }
  settings_.currentProfile = std::size_t(k);
  view_.autoSwitchChecked = entry.autoSwitch != 0;
  for (auto& e : settings_.profiles.entries) e.isCurrent = 0;
  entry.isCurrent = 1;
  view_.tabsChecked.fill(false);
  view_.tabsChecked[std::size_t(k)] = true;
  view_.currentProfileIndex = k;
  // A switch that does not reach the mouse still shows its Profile: the files are as they were, and the
  // user hears once that the mouse kept the previous settings.
  if (writeToMouse) notices_.Unasked(writer_.Write(false));
  RefreshFromModel();
  return true;
}

bool ProfileBar::AutoSwitchTick() {
  // A damaged bound profile file shows a message; the ticks that come while it is open must not open
  // another one each.
  if (switching_) return false;
  // An open box, chooser or dialog finishes into the current Profile; switching under it would put the
  // user's choice (or a Reset) into another Profile. The next tick after it closes switches.
  if (modal_.Open()) return false;
  for (std::size_t k = 0; k < kProfileCount; ++k) {
    const ProfileEntry& entry = settings_.profiles.entries[k];
    if (!BoundToProgram(entry)) continue;
    if (!SameFileName(foreground_.ForegroundProgramName(), entry.programPath)) continue;
    if (k == settings_.currentProfile) return false;
    FlagScope scope(switching_);
    SelectProfile(int(k), true);
    return true;
  }
  return false;
}

bool ProfileBar::AutoSwitchArmed() const {
  for (const ProfileEntry& entry : settings_.profiles.entries)
    if (BoundToProgram(entry)) return true;
  return false;
}

std::optional<std::u16string> ProfileBar::ChooseProgram() {
  // Counted open like any other chooser: no automatic switch lands under it and the program does not quit.
  const std::optional<std::u16string> path = dialogs_.ChooseFile({u"exe(*.exe)|*.exe|", u"*.exe", u"exe", u""});
  if (!path) return std::nullopt;
  const auto slash = path->find_last_of(u"\\/");
  return slash == std::u16string::npos ? *path : path->substr(slash + 1);
}

bool ProfileBar::ProgramTaken(const std::u16string& name) const {
  for (const auto& entry : settings_.profiles.entries)
    if (SameFileName(entry.programPath, name)) return true;
  return false;
}

void ProfileBar::AutoSwitchBoxClicked() {
  ProfileEntry& entry = settings_.profiles.entries[std::size_t(view_.currentProfileIndex)];
  if (view_.autoSwitchChecked) {
    entry.programPath.clear();
    view_.programButtonVisible = false;
    view_.autoSwitchChecked = false;
    entry.autoSwitch = 0;
    return;
  }
  // The box shows checked while its chooser is open.
  view_.autoSwitchChecked = true;
  if (viewChanged_) viewChanged_();
  const std::optional<std::u16string> name = ChooseProgram();
  if (!name) {
    view_.autoSwitchChecked = false;
    return;
  }
  if (ProgramTaken(*name)) {
    dialogs_.ShowInfoBox(language_.Text("str_msg7"), InfoBoxMode::OkOnly);
    view_.autoSwitchChecked = false;
    return;
  }
  entry.programPath = FitTextField(*name);
  view_.programCaption = entry.programPath;
  view_.programButtonVisible = true;
  entry.autoSwitch = 1;
}

void ProfileBar::ProgramButtonClicked() {
  const auto name = ChooseProgram();
  if (!name) return;
  if (ProgramTaken(*name)) {
    dialogs_.ShowInfoBox(language_.Text("str_msg7"), InfoBoxMode::OkOnly);
    return;
  }
  ProfileEntry& entry = settings_.profiles.entries[std::size_t(view_.currentProfileIndex)];
  entry.programPath = FitTextField(*name);
  view_.programCaption = entry.programPath;
}

void ProfileBar::Apply(const std::u16string& nameEdit) {
  settings_.model.profileName = FitTextField(nameEdit);
  notices_.Asked(writer_.Write(true));
}

void ProfileBar::Reset() {
  if (!dialogs_.ShowInfoBox(language_.Text("str_resetinfo"), InfoBoxMode::OkCancel)) return;
  LoadDefaults(settings_.model, language_);
  settings_.Current().macroIds.fill(0);
  settings_.profiles.entries[std::size_t(view_.currentProfileIndex)].programPath.clear();
  settings_.model.profileName = settings_.Current().displayName;
  RefreshFromModel();
  notices_.Asked(writer_.Write(true));
}

void ProfileBar::RefreshMacroNames() {
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    if (const auto record = macros_.ReadMacro(settings_.Current().macroIds[i]))
      settings_.model.buttons[i].label = record->name;
  }
  if (refreshPages_) refreshPages_();
}

void ProfileBar::RefreshFromModel() {
  for (const auto& entry : settings_.profiles.entries) {
    if (entry.entryTag == kEntryTag && entry.isCurrent) {
      view_.nameEdit = settings_.model.profileName;
      view_.programCaption = entry.programPath;
    }
  }
  view_.programButtonVisible = view_.autoSwitchChecked;
  if (refreshPages_) refreshPages_();
}

}  // namespace tarn
