// Any bytes as a Profile file and as the ConfigInfo value: the program's own start-up reads them without
// crashing or reading past them; what the readers make of them encodes and reads back the same; and a
// save after the start leaves a file the next start reads back to the same settings.

#include <algorithm>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/platform/notification_port.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "fuzz_check.h"
#include "targets.h"
#include "shared/memory_files.h"

namespace tarn::fuzz {

namespace {

class SilentNotifications final : public NotificationPort {
 public:
  MessageAnswer ShowMessage(std::u16string_view, std::u16string_view, MessageButtons) override {
    return MessageAnswer::Ok;
  }
};

}  // namespace

int Settings(const std::uint8_t* data, std::size_t size) {
  const ByteView input(data, size);

  // The decoders alone: decoding what they encode gives the same fields.
  const SettingsModel model = DecodeSettingsModel(input.first(std::min(size, kSettingsModelSize)));
  TARN_CHECK(EncodeSettingsModel(DecodeSettingsModel(EncodeSettingsModel(model))) == EncodeSettingsModel(model));
  const ProfileTable table = DecodeProfileTable(input.first(std::min(size, kProfileTableSize)));
  TARN_CHECK(EncodeProfileTable(DecodeProfileTable(EncodeProfileTable(table))) == EncodeProfileTable(table));

  // The start-up as the program runs it, with the bytes as Profile 1's file and as ConfigInfo.
  const std::u16string profile1 = u"C:\\Tarn\\Profile\\Profile1.cfg";
  MemoryRegistry registry;
  registry.Put(kSettingsKeyPath, u"ConfigInfo", kRegBinary, input.first(std::min(size, kProfileTableSize)));
  testing::MemoryFiles files;
  files.folders = {u"C:", u"C:\\Tarn", u"C:\\Tarn\\Profile"};
  files.files[profile1] = Bytes(input.begin(), input.end());
  SilentNotifications notifications;
  const LanguageTable language;
  SettingsState state;
  SettingsStore store(state, registry, files, notifications, language, u"C:\\Tarn\\");
  store.EnsureFirstRunMarker();
  store.LoadProfiles();
  TARN_CHECK(state.currentProfile < kProfileCount);
  TARN_CHECK(state.Current().isCurrent != 0);

  store.SaveConfigInfo();
  store.SaveCurrentProfileFile();
  SettingsState restarted;
  SettingsStore again(restarted, registry, files, notifications, language, u"C:\\Tarn\\");
  again.LoadProfiles();
  TARN_CHECK(restarted.currentProfile == state.currentProfile);
  TARN_CHECK(EncodeSettingsModel(restarted.model) == EncodeSettingsModel(state.model));
  TARN_CHECK(restarted.trailingByte == state.trailingByte);
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::Settings)
