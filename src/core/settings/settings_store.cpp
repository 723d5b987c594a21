#include "core/settings/settings_store.h"

#include <algorithm>
#include <array>

#include "core/i18n/language_table.h"
#include "core/platform/file_port.h"
#include "core/platform/notification_port.h"
#include "core/platform/registry_port.h"
#include "core/util/format.h"

namespace tarn {

namespace {

constexpr std::u16string_view kFirstRun = u"FirstRun";
constexpr std::u16string_view kConfigInfo = u"ConfigInfo";
constexpr std::u16string_view kDefaultSetting = u"DefaultSetting";
constexpr std::u16string_view kInfoCaption = u"Info";
constexpr std::string_view kProfileNameKeys[kProfileCount] = {"str_profile1", "str_profile2", "str_profile3",
                                                                "str_profile4", "str_profile5"};

// A save is written into this file beside the Profile file first; one left by a crash is removed at start.
constexpr std::u16string_view kNewFileSuffix = u".new";

// Reads until the buffer is full or the file ends.
std::size_t ReadFully(FileStream& file, MutableByteView buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    std::size_t got = 0;
    if (!file.Read(buffer.subspan(total), got) || got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

SettingsStore::SettingsStore(SettingsState& state, RegistryPort& registry, FilePort& files,
                             NotificationPort& notifications, const LanguageTable& language,
                             std::u16string appDirectory)
    : state_(state),
      registry_(registry),
      files_(files),
      notifications_(notifications),
      language_(language),
      appDirectory_(std::move(appDirectory)) {}

std::u16string SettingsStore::ProfileFilePath(std::size_t index) const {
  std::u16string name = u"Profile" + std::u16string(1, char16_t(u'1' + index)) + u".cfg";
  return FitTextField(appDirectory_ + u"Profile\\" + name);
}

Bytes SettingsStore::FileImage() const {
  Bytes image = EncodeSettingsModel(state_.model);
  image.push_back(state_.trailingByte);
  return image;
}

SettingsStore::FileWrite SettingsStore::WriteWholeFile(std::u16string_view path, ByteView image) {
  const std::u16string newPath = std::u16string(path) + std::u16string(kNewFileSuffix);
  FileError error = FileError::None;
  auto file = files_.CreateTruncated(newPath, error);
  if (!file) return FileWrite::NoNewFile;
  const bool written = file->Write(image) && file->Flush();
  file.reset();
  if (written && files_.Replace(newPath, path) == FileError::None) return FileWrite::Written;
  files_.Delete(newPath);
  return FileWrite::Failed;
}

void SettingsStore::EnsureFirstRunMarker() {
  if (RegKey key = RegKey::Open(registry_, kSettingsKeyPath)) {
    std::array<std::uint8_t, 4> marker = {1, 0, 0, 0};
    std::uint32_t type = kRegNone, size = 0;
    const RegStatus status = registry_.QueryValue(key.handle(), kFirstRun, type, marker, size);
    if (status == RegStatus::Ok && type == kRegBinary) return;
    registry_.SetValue(key.handle(), kFirstRun, kRegBinary, marker);
    return;
  }
  if (RegKey key = RegKey::Create(registry_, kSettingsKeyPath)) {
    const std::array<std::uint8_t, 4> marker = {1, 0, 0, 0};
    registry_.SetValue(key.handle(), kFirstRun, kRegBinary, marker);
  }
}

void SettingsStore::LoadProfiles() {
  ProfileTable& table = state_.profiles;
  table = ProfileTable{};

  if (RegKey key = RegKey::Open(registry_, kSettingsKeyPath)) {
    Bytes image(kProfileTableSize, 0);
    std::uint32_t type = kRegNone, size = 0;
    const RegStatus status = registry_.QueryValue(key.handle(), kConfigInfo, type, image, size);
    if (status == RegStatus::Ok) table = DecodeProfileTable(ByteView(image).first(std::min<std::size_t>(size, image.size())));
    if (status != RegStatus::Ok || type != kRegBinary)
      registry_.SetValue(key.handle(), kConfigInfo, kRegBinary, EncodeProfileTable(table));
  } else if (RegKey created = RegKey::Create(registry_, kSettingsKeyPath)) {
    registry_.SetValue(created.handle(), kConfigInfo, kRegBinary, EncodeProfileTable(table));
  }

  for (std::size_t k = 0; k < kProfileCount; ++k) {
    table.entries[k].filePath = ProfileFilePath(k);
    table.entries[k].entryTag = kEntryTag;
    // A save cut short by a crash left its new file behind; the Profile file itself is whole.
    files_.Delete(table.entries[k].filePath + std::u16string(kNewFileSuffix));
  }

  // Only a Profile marked current is read here; one that fails to load loses its mark and gets a factory
  // file. The files of the other Profiles hold the user's settings and are left alone.
  std::optional<std::size_t> found;
  for (std::size_t k = 0; k < kProfileCount && !found; ++k) {
    ProfileEntry& entry = table.entries[k];
    if (entry.isCurrent == 0) continue;
    if (ReadProfileFile(entry.filePath, entry.displayName, true) == ProfileReadResult::Loaded) {
      found = k;
    } else {
      entry.isCurrent = 0;
      CreateDefaultProfileFile(entry.filePath, entry.displayName);
    }
  }
  // A damaged table may mark several Profiles; only the one that loaded stays current.
  for (std::size_t k = 0; k < kProfileCount; ++k)
    if (found && k != *found) table.entries[k].isCurrent = 0;

  for (std::size_t k = 0; k < kProfileCount; ++k)
    table.entries[k].displayName = FitTextField(language_.Text(kProfileNameKeys[k]));

  if (found) {
    state_.currentProfile = *found;
    return;
  }
  ProfileEntry& first = table.entries[0];
  if (ReadProfileFile(first.filePath, first.displayName, false) != ProfileReadResult::Loaded)
    CreateDefaultProfileFile(first.filePath, first.displayName);
  first.isCurrent = 1;
  state_.currentProfile = 0;
}

ProfileReadResult SettingsStore::ReadProfileFile(std::u16string_view path, std::u16string_view name,
                                                 bool reportMissing) {
  if (state_.defaultSettingInUse && path.find(u"Profile1.cfg") != std::u16string_view::npos) {
    if (RegKey key = RegKey::Open(registry_, kSettingsKeyPath)) {
      Bytes saved(kSettingsModelSize, 0);
      std::uint32_t type = kRegNone, size = 0;
      if (registry_.QueryValue(key.handle(), kDefaultSetting, type, saved, size) == RegStatus::Ok) {
        // The bytes read replace the start of the model; a shorter value leaves the rest as it was.
        Bytes image = EncodeSettingsModel(state_.model);
        std::copy_n(saved.begin(), std::min<std::size_t>(size, kSettingsModelSize), image.begin());
        state_.model = DecodeSettingsModel(image);
        return ProfileReadResult::Loaded;
      }
    }
  }

  FileError error = FileError::None;
  auto file = files_.OpenForReading(path, error);
  if (!file) {
    if ((error == FileError::NotFound || error == FileError::PathNotFound) && reportMissing)
      CreateDefaultProfileFile(path, name);
    return ProfileReadResult::Missing;
  }

  Bytes image(kProfileFileSize, 0);
  ReadFully(*file, image);
  file.reset();
  state_.model = DecodeSettingsModel(ByteView(image).first(kSettingsModelSize));
  state_.trailingByte = image.back();

  if (state_.model.modelTag != kModelTag) {
    notifications_.ShowMessage(SubstituteText(language_.Text("str_msg3"), path), kInfoCaption, MessageButtons::Ok);
    return ProfileReadResult::NotSettingsFile;
  }
  return ProfileReadResult::Loaded;
}

bool SettingsStore::CreateDefaultProfileFile(std::u16string_view path, std::u16string_view name) {
  files_.CreateFolder(appDirectory_ + u"Profile");
  // Written in place: it only ever stands in for a missing or damaged file, so a crash here loses nothing.
  FileError error = FileError::None;
  auto file = files_.CreateTruncated(path, error);
  if (!file) return false;
  LoadDefaults(state_.model, language_);
  state_.model.profileName = FitTextField(std::u16string(name));
  state_.trailingByte = 0;
  return file->Write(FileImage());
}

bool SettingsStore::SaveCurrentProfileFile() {
  const ProfileEntry& current = state_.Current();
  FileError error = FileError::None;
  if (auto file = files_.OpenForReadingAndWriting(current.filePath, error)) {
    // Bytes after the image (none in a file this program wrote) stay, as they would with a write in place.
    Bytes image = FileImage();
    Bytes rest(4096);
    for (std::size_t skipped = 0, got = 0; file->Read(rest, got) && got > 0;) {
      const std::size_t from = skipped < kProfileFileSize ? std::min(got, kProfileFileSize - skipped) : 0;
      image.insert(image.end(), rest.begin() + std::ptrdiff_t(from), rest.begin() + std::ptrdiff_t(got));
      skipped += got;
    }
    file.reset();
    // Rewriting the file in place would leave a mix of old and new bytes after a crash or power loss,
    // which the next start takes for a damaged file and replaces with the factory settings.
    const FileWrite whole = WriteWholeFile(current.filePath, image);
    if (whole == FileWrite::Written) return true;
    if (whole == FileWrite::NoNewFile) {
      // No new file can be made beside it (a folder that refuses new files): write in place, as before.
      auto again = files_.OpenForReadingAndWriting(current.filePath, error);
      if (again && again->Write(image) && again->Flush()) return true;
    }
    // The old file stands; the user must hear that the settings are not in it.
    notifications_.ShowMessage(SubstituteText(language_.Text("str_msg5"), current.filePath), kInfoCaption,
                               MessageButtons::Ok);
    return false;
  }
  if (error == FileError::NotFound) {
    notifications_.ShowMessage(SubstituteText(language_.Text("str_msg2"), current.filePath), kInfoCaption,
                               MessageButtons::Ok);
    return false;
  }
  // Profile 1 may fall back to the registry; any other failure leaves the settings unsaved, which the
  // user must hear rather than find out at the next start.
  const bool fallBack = error == FileError::AccessDenied && current.displayName == language_.Text("str_profile1");
  if (RegKey key = fallBack ? RegKey::Open(registry_, kSettingsKeyPath) : RegKey{}) {
    if (registry_.SetValue(key.handle(), kDefaultSetting, kRegBinary, EncodeSettingsModel(state_.model)) ==
        RegStatus::Ok) {
      state_.defaultSettingInUse = true;
      return true;
    }
  }
  notifications_.ShowMessage(SubstituteText(language_.Text("str_msg5"), current.filePath), kInfoCaption,
                             MessageButtons::Ok);
  return false;
}

bool SettingsStore::SaveConfigInfo() {
  RegKey key = RegKey::Open(registry_, kSettingsKeyPath);
  return key && registry_.SetValue(key.handle(), kConfigInfo, kRegBinary, EncodeProfileTable(state_.profiles)) ==
                    RegStatus::Ok;
}

}  // namespace tarn
