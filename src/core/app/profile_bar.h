#pragma once
// What the main window's profile bar decides: selecting a Profile, the automatic switch to the Profile
// bound to the program in the foreground, binding programs, Apply and Reset.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tarn {

class DialogsPort;
class ForegroundPort;
class LanguageTable;
class MacroStore;
class SettingsStore;
class SettingsWriter;
class ModalCount;
class WriteNotices;
struct SettingsState;

inline constexpr std::size_t kNameEditLimit = 50;

struct ProfileBarView {
  std::array<bool, 5> tabsChecked{};
  int currentProfileIndex = 0;
  bool autoSwitchChecked = false;
  bool programButtonVisible = false;
  std::u16string programCaption;
  std::u16string nameEdit;
  bool operator==(const ProfileBarView&) const = default;
};

class ProfileBar {
 public:
  ProfileBar(SettingsState& settings, SettingsStore& store, SettingsWriter& writer, WriteNotices& notices,
             MacroStore& macros, ForegroundPort& foreground, DialogsPort& dialogs, const LanguageTable& language,
             const ModalCount& modal)
      : settings_(settings), store_(store), writer_(writer), notices_(notices), macros_(macros),
        foreground_(foreground), dialogs_(dialogs), language_(language), modal_(modal) {}

  // Called whenever the window and pages must show the settings again (the pages refresh themselves).
  void OnRefresh(std::function<void()> refreshPages) { refreshPages_ = std::move(refreshPages); }
  // Called when the bar's view changes before a chooser opens: the window shows it while the chooser runs.
  void OnViewChanged(std::function<void()> viewChanged) { viewChanged_ = std::move(viewChanged); }

  // After the Profiles were loaded at start-up: the current Profile's tab is checked.
  void ShowLoadedProfiles();
  // A profile tab was clicked (k = 0 to 4): it is checked at once, then the Profile is loaded.
  void TabClicked(int k);
  // Loads Profile k and makes it current; false when its file did not load.
  bool SelectProfile(int k, bool writeToMouse);
  // Timer tick: switch to the Profile bound to the foreground program, unless a box, chooser or dialog is
  // open (`modal` counts them). True when it tried to select a Profile (the view may have changed); a tick
  // that finds nothing to do changes nothing.
  bool AutoSwitchTick();
  // Whether a tick can switch at all: some Profile is bound to a program. Without one the window needs no
  // timer.
  bool AutoSwitchArmed() const;
  void AutoSwitchBoxClicked();
  void ProgramButtonClicked();
  // Apply with the name edit's text. A write that fails is told, and the window keeps the edits: they
  // stay in the model until another Profile is chosen or a later write succeeds.
  void Apply(const std::u16string& nameEdit);
  void Reset();
  // Renews the labels of macro buttons from the stored macros' names.
  void RefreshMacroNames();
  // Puts the settings into the bar (and asks the pages to refresh).
  void RefreshFromModel();

  const ProfileBarView& View() const { return view_; }

 private:
  // The program file's name as the chooser gives it, or nothing when cancelled.
  std::optional<std::u16string> ChooseProgram();
  bool ProgramTaken(const std::u16string& name) const;

  SettingsState& settings_;
  SettingsStore& store_;
  SettingsWriter& writer_;
  WriteNotices& notices_;
  MacroStore& macros_;
  ForegroundPort& foreground_;
  DialogsPort& dialogs_;
  const LanguageTable& language_;
  const ModalCount& modal_;
  std::function<void()> refreshPages_;
  std::function<void()> viewChanged_;
  ProfileBarView view_;
  bool switching_ = false;
};

}  // namespace tarn
