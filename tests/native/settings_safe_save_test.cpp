// Saving a Profile file never leaves a mix of old and new bytes: a write cut short anywhere, or a crash
// anywhere, leaves the old file or the new one, whole, and the next start reads it.

#include <gtest/gtest.h>

#include <vector>

#include "core/i18n/language_table.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "shared/memory_files.h"
#include "shared/recording_notifications.h"

namespace {

// Each test starts from a registry table that marks Profile 1 current and an in-memory
// Profile1.cfg named "Old". It then drives the store's LoadProfiles and SaveCurrentProfileFile
// over MemoryFiles, whose writeBudget and crashWhenSpent settings cut a save short. The main test
// sweeps every cut, once as a failing write and once as a crash, and checks the file, the ".new"
// file, the save's result and what a fresh start loads. The other tests cover a stray ".new",
// bytes past the image, a ".new" that cannot be created, and a file gone or read-only.
constexpr std::u16string_view kKey = u"Software\\KELVO\\TarnMouse";
const std::u16string kProfile1 = u"C:\\Tarn\\Profile\\Profile1.cfg";
// The file a save may write beside the Profile; after a failed save and after any start the tests
// require it gone.
const std::u16string kNewFile = kProfile1 + u".new";

class SafeSaveTest : public ::testing::Test {
 protected:
  // oldFile and newFile are filled by member initialisers, which run after language, declared
  // above them, and before this body.
  SafeSaveTest() {
    files.folders = {u"C:", u"C:\\Tarn", u"C:\\Tarn\\Profile"};
    tarn::ProfileTable table;
    table.entries[0].isCurrent = 1;
    registry.Put(kKey, u"ConfigInfo", tarn::kRegBinary, tarn::EncodeProfileTable(table));
    files.files[kProfile1] = oldFile;
  }

  // Both test files come from the defaults and differ only in the name, each with 0x5A appended
  // after the encoded model.
  tarn::Bytes FileNamed(std::u16string name) {
    tarn::SettingsModel model;
    tarn::LoadDefaults(model, language);
    model.profileName = std::move(name);
    tarn::Bytes image = tarn::EncodeSettingsModel(model);
    image.push_back(0x5A);
    return image;
  }

  // A program start over the files as they are: the name of the Profile it loaded.
  std::u16string NameAfterRestart() {
    // A new SettingsState and a second store over the same registry and files, so nothing of the
    // running store's state carries over.
    tarn::SettingsState fresh;
    tarn::SettingsStore restarted(fresh, registry, files, notifications, language, u"C:\\Tarn\\");
    restarted.LoadProfiles();
    return fresh.model.profileName;
  }

  tarn::LanguageTable language = tarn::LanguageTable::FromMap({{"str_profile1", u"Profile 1"},
                                                               {"str_msg2", u"Cannot find %s."},
                                                               {"str_msg3", u"%s is not a settings file."}});
  tarn::Bytes oldFile = FileNamed(u"Old");
  tarn::Bytes newFile = FileNamed(u"New");
  tarn::MemoryRegistry registry;
  tarn::testing::MemoryFiles files;
  tarn::RecordingNotifications notifications;
  tarn::SettingsState state;
  tarn::SettingsStore store{state, registry, files, notifications, language, u"C:\\Tarn\\"};
};

TEST_F(SafeSaveTest, AWriteCutShortAnywhereLeavesTheOldOrTheNewFileWhole) {
  store.LoadProfiles();
  ASSERT_EQ(state.model.profileName, u"Old");
  state.model.profileName = u"New";
  struct Mode {
    const char* name;
    bool crash;
  };
  for (const Mode mode : {Mode{"write fails", false}, Mode{"program crashes", true}}) {
    std::vector<std::size_t> mixed, notRead, leftOver, wrongResult;
    for (std::size_t k = 0; k <= newFile.size(); ++k) {
      files.files = {{kProfile1, oldFile}};
      files.crashed = false;
      files.crashWhenSpent = mode.crash;
      files.writeBudget = k;
      const bool saved = store.SaveCurrentProfileFile();
      const tarn::Bytes& now = files.files[kProfile1];
      // With N the new file's size, k runs from 0 to N and only k equal to N lets the whole file
      // through, so exactly one cut expects the new contents.
      const bool complete = k >= newFile.size();
      if (!mode.crash && saved != complete) wrongResult.push_back(k);
      if (now != (complete ? newFile : oldFile)) mixed.push_back(k);
      // In crash mode the result and a leftover ".new" are not judged here; the restart check
      // below must then find the ".new" removed.
      if (!mode.crash && files.Exists(kNewFile)) leftOver.push_back(k);
      // The limit and the crash flag are cleared so the restart's own reads and removals are not
      // cut.
      files.writeBudget.reset();
      files.crashed = false;
      // A start costs a whole load; every 61st cut and those at the ends show it reads what the cut left.
      const bool restart = k % 61 == 0 || k < 4 || k + 4 > newFile.size();
      if (restart && (NameAfterRestart() != (complete ? u"New" : u"Old") || files.Exists(kNewFile)))
        notRead.push_back(k);
    }
    EXPECT_TRUE(mixed.empty()) << mode.name << ": " << mixed.size() << " cuts left another file, first at "
                               << (mixed.empty() ? 0 : mixed.front());
    EXPECT_TRUE(leftOver.empty()) << mode.name << ": a failed save left its new file, first at "
                                  << (leftOver.empty() ? 0 : leftOver.front());
    EXPECT_TRUE(notRead.empty()) << mode.name << ": the next start did not read the whole file (or kept the "
                                 << "new file), first at " << (notRead.empty() ? 0 : notRead.front());
    EXPECT_TRUE(wrongResult.empty()) << mode.name << ": the save's result is not what the file holds, first at "
                                     << (wrongResult.empty() ? 0 : wrongResult.front());
  }
  // Notifications pile up across both sweeps and all restarts; none may carry str_msg3's text.
  for (const auto& shown : notifications.shown)
    EXPECT_EQ(shown.text.find(u"is not a settings file"), std::u16string::npos) << "a start took a damaged file";
}

TEST_F(SafeSaveTest, AStrayNewFileIsIgnoredAndRemovedAtStart) {
  // 100 bytes of 0xEE are not a settings image; the start must load the old file, delete this one
  // and show nothing.
  files.files[kNewFile] = tarn::Bytes(100, 0xEE);
  store.LoadProfiles();
  EXPECT_EQ(state.model.profileName, u"Old");
  EXPECT_FALSE(files.Exists(kNewFile));
  EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(SafeSaveTest, BytesAfterTheImageStay) {
  // The old file gets three bytes past its 0x5A; the save must keep everything after the encoded
  // model, so the expected file is the new image with the same tail.
  tarn::Bytes longer = oldFile;
  longer.insert(longer.end(), {1, 2, 3});
  files.files[kProfile1] = longer;
  store.LoadProfiles();
  state.model.profileName = u"New";
  store.SaveCurrentProfileFile();
  tarn::Bytes expected = newFile;
  expected.insert(expected.end(), {1, 2, 3});
  EXPECT_EQ(files.files[kProfile1], expected);
}

TEST_F(SafeSaveTest, WithoutRoomForANewFileTheFileIsWrittenInPlace) {
  store.LoadProfiles();
  // A read-only file where the new file would go: it cannot be created.
  files.files[kNewFile] = {};
  files.readOnly = {kNewFile};
  state.model.profileName = u"New";
  // The save cannot go through a ".new" file, yet the whole new file still lands in Profile1.cfg
  // and nothing is shown.
  store.SaveCurrentProfileFile();
  EXPECT_EQ(files.files[kProfile1], newFile);
  EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(SafeSaveTest, TheDescribedOutcomesStay) {
  store.LoadProfiles();
  // Gone while the program ran: reported, and never created by saving.
  files.files.erase(kProfile1);
  store.SaveCurrentProfileFile();
  ASSERT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(notifications.shown[0].text, u"Cannot find " + kProfile1 + u".");
  EXPECT_FALSE(files.Exists(kProfile1));
  EXPECT_FALSE(files.Exists(kNewFile));

  // Refused: Profile 1 goes to DefaultSetting, the file stays as it was.
  files.files[kProfile1] = oldFile;
  files.readOnly = {kProfile1};
  state.model.profileName = u"New";
  store.SaveCurrentProfileFile();
  EXPECT_TRUE(state.defaultSettingInUse);
  EXPECT_EQ(files.files[kProfile1], oldFile);
  EXPECT_FALSE(files.Exists(kNewFile));
}

}  // namespace
