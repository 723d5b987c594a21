#pragma once
// Where the settings live: the Profile table in the registry value ConfigInfo, each Profile's settings
// in its file "Profile\ProfileK.cfg" beside the program, and Profile 1 in the registry value
// DefaultSetting when its file cannot be written.

#include <cstdint>
#include <string>

#include "core/settings/settings_model.h"

namespace tarn {

class FilePort;
class LanguageTable;
class NotificationPort;
class RegistryPort;

inline constexpr std::u16string_view kSettingsKeyPath = u"Software\\KELVO\\TarnMouse";

// The process-wide settings, owned by the application object and edited in place by the pages.
struct SettingsState {
  SettingsModel model;
  // The byte after the model in a profile file: kept and written back, never interpreted.
  std::uint8_t trailingByte = 0;
  ProfileTable profiles;
  std::size_t currentProfile = 0;  // index 0 to 4 of the current Profile's entry
  // Set for the rest of the run once Profile 1 was saved to DefaultSetting; Profile 1 is then read
  // from there instead of its file.
  bool defaultSettingInUse = false;

  ProfileEntry& Current() { return profiles.entries[currentProfile]; }
  const ProfileEntry& Current() const { return profiles.entries[currentProfile]; }
};

enum class ProfileReadResult { NotSettingsFile = -1, Missing = 0, Loaded = 1 };

class SettingsStore {
 public:
  // `appDirectory` ends with a backslash.
  SettingsStore(SettingsState& state, RegistryPort& registry, FilePort& files, NotificationPort& notifications,
                const LanguageTable& language, std::u16string appDirectory);

  // Makes sure the settings key and its FirstRun marker exist.
  void EnsureFirstRunMarker();
  // Fills the Profile table and the model at start-up and chooses the current Profile.
  void LoadProfiles();
  // Loads one Profile's file into the model.
  ProfileReadResult ReadProfileFile(std::u16string_view path, std::u16string_view name, bool reportMissing);
  // Writes a factory-settings file named `name`; the factory settings stay in the model.
  bool CreateDefaultProfileFile(std::u16string_view path, std::u16string_view name);
  // Writes the model into the current Profile's file, falling back to DefaultSetting for Profile 1.
  // False when the settings were saved nowhere (the user has been told).
  bool SaveCurrentProfileFile();
  // Writes the Profile table as ConfigInfo into the existing settings key; false when the key is missing
  // or not writable.
  bool SaveConfigInfo();

  // "<appDirectory>Profile\ProfileK.cfg" for k = index + 1.
  std::u16string ProfileFilePath(std::size_t index) const;

 private:
  enum class FileWrite { Written, Failed, NoNewFile };

  Bytes FileImage() const;  // the model and the trailing byte
  // Writes `image` as the whole of the file at `path` without ever leaving a mix of old and new: into a
  // new file beside it, flushed, then put in its place in one step. NoNewFile when the new file cannot
  // be created (the file at `path` is untouched then); Failed leaves the old file as it was.
  FileWrite WriteWholeFile(std::u16string_view path, ByteView image);

  SettingsState& state_;
  RegistryPort& registry_;
  FilePort& files_;
  NotificationPort& notifications_;
  const LanguageTable& language_;
  std::u16string appDirectory_;
};

}  // namespace tarn
