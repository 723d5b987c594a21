// The settings store over the registry and the Profile files: first start, damaged or missing data,
// read-only files and failed saves; and the texts that take a path or numbers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/i18n/language_table.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/settings/settings_store.h"
#include "core/util/format.h"
#include "shared/recording_notifications.h"

namespace {

namespace fs = std::filesystem;
// Each test gets its own folder under the system temp directory, named by process id and test
// name, which FolderFiles treats as the root of "C:" paths, so ProfilePath(2) names the file
// ProfileHostPath(2) reads and writes on the host. The registry is held in memory. Tests set
// ConfigInfo, FirstRun and Profile files, call the store's EnsureFirstRunMarker, LoadProfiles,
// ReadProfileFile, SaveCurrentProfileFile or SaveConfigInfo, then read back the host files,
// registry, state and notifications. The last two tests call SubstituteText and SubstituteNumbers
// directly.
constexpr std::u16string_view kKey = u"Software\\KELVO\\TarnMouse";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // root is declared before files, so files(root) receives the finished path; the process id and
  // test name keep concurrent runs and tests apart.
  SettingsStoreTest()
      : root(fs::temp_directory_path() / ("tarn-store-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        files(root) {
    // A folder left by an earlier run under the same name is cleared; only C/Tarn is made, so the
    // Profile folder comes from WriteHost or from the store.
    fs::remove_all(root);
    fs::create_directories(root / "C" / "Tarn");
  }
  ~SettingsStoreTest() override { fs::remove_all(root); }

  fs::path ProfileHostPath(int k) { return root / "C" / "Tarn" / "Profile" / ("Profile" + std::to_string(k) + ".cfg"); }
  // The digit is char16_t(u'0' + k), so this holds for k 0 to 9; the tests use 1 to 5.
  std::u16string ProfilePath(int k) { return u"C:\\Tarn\\Profile\\Profile" + std::u16string(1, char16_t(u'0' + k)) + u".cfg"; }

  tarn::Bytes ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return tarn::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteHost(const fs::path& path, const tarn::Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A valid profile file whose name tells it apart.
  tarn::Bytes UserFile(std::u16string name, std::uint8_t trailing = 0) {
    // dpiLevels {250, 0, 0} sets these files apart from the factory file, whose first level the
    // tests expect to be 500; the trailing byte sits after the encoded model.
    tarn::SettingsModel model;
    tarn::LoadDefaults(model, language);
    model.profileName = std::move(name);
    model.dpiLevels = {250, 0, 0};
    tarn::Bytes image = tarn::EncodeSettingsModel(model);
    image.push_back(trailing);
    return image;
  }
  void PutConfigInfo(const tarn::ProfileTable& table) {
    registry.Put(kKey, u"ConfigInfo", tarn::kRegBinary, tarn::EncodeProfileTable(table));
  }
  // All five names are set to "Old name N", so a test can tell a name kept from the table from one
  // the store supplies, such as "Profile 1".
  tarn::ProfileTable TableWithCurrent(std::size_t index) {
    tarn::ProfileTable table;
    table.entries[index].isCurrent = 1;
    for (std::size_t k = 0; k < 5; ++k) table.entries[k].displayName = u"Old name " + std::u16string(1, char16_t(u'1' + k));
    return table;
  }

  fs::path root;
  tarn::MemoryRegistry registry;
  tarn::FolderFiles files;
  tarn::RecordingNotifications notifications;
  // Only the keys these tests need: five Profile names, the first button's label and three
  // messages that take a path.
  tarn::LanguageTable language = tarn::LanguageTable::FromMap({
      {"str_profile1", u"Profile 1"}, {"str_profile2", u"Profile 2"}, {"str_profile3", u"Profile 3"},
      {"str_profile4", u"Profile 4"}, {"str_profile5", u"Profile 5"}, {"str_click", u"Left click"},
      {"str_msg2", u"Cannot find %s."}, {"str_msg3", u"%s is not a settings file."},
      {"str_msg5", u"Cannot save the settings of %s."}});
  tarn::SettingsState state;
  tarn::SettingsStore store{state, registry, files, notifications, language, u"C:\\Tarn\\"};
};

TEST_F(SettingsStoreTest, FirstStartCreatesKeyMarkerAndProfileOne) {
  store.EnsureFirstRunMarker();
  store.LoadProfiles();

  // FirstRun becomes binary 1,0,0,0 and ConfigInfo 8000 zero bytes, while the table in memory
  // carries the tags, paths and names checked below.
  EXPECT_EQ(registry.Get(kKey, u"FirstRun"), (tarn::MemoryRegistry::Value{tarn::kRegBinary, {1, 0, 0, 0}}));
  EXPECT_EQ(registry.Get(kKey, u"ConfigInfo"), (tarn::MemoryRegistry::Value{tarn::kRegBinary, tarn::Bytes(8000, 0)}))
      << "the flags reach the registry only with the first write";
  // Only Profile1.cfg is written, 22585 bytes, and it decodes to the same model the state holds.
  const tarn::Bytes file = ReadHost(ProfileHostPath(1));
  ASSERT_EQ(file.size(), 22585u);
  const auto model = tarn::DecodeSettingsModel(file);
  EXPECT_EQ(model.modelTag, tarn::kModelTag);
  EXPECT_EQ(model.profileName, u"Profile 1");
  EXPECT_EQ(model.buttons[0].label, u"Left click");
  EXPECT_EQ(state.model, model);
  EXPECT_EQ(state.currentProfile, 0u);
  EXPECT_EQ(state.profiles.entries[0].isCurrent, 1u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(state.profiles.entries[k].entryTag, 0xBEBEu);
    EXPECT_EQ(state.profiles.entries[k].filePath, ProfilePath(int(k + 1)));
    EXPECT_EQ(state.profiles.entries[k].displayName, u"Profile " + std::u16string(1, char16_t(u'1' + k)));
  }
  EXPECT_FALSE(fs::exists(ProfileHostPath(2)));
  EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(SettingsStoreTest, FirstRunMarkerKeepsBinaryAndRewritesOtherTypes) {
  struct Case {
    std::uint32_t type;
    tarn::Bytes before;
    tarn::MemoryRegistry::Value after;
  };
  // Per case: a binary value is left alone; a DWORD is rewritten as binary with its own bytes; a
  // 10-byte binary and a missing value both become binary 1,0,0,0.
  const Case cases[] = {
      {tarn::kRegBinary, {9, 9}, {tarn::kRegBinary, {9, 9}}},
      {tarn::kRegDword, {5, 0, 0, 0}, {tarn::kRegBinary, {5, 0, 0, 0}}},  // rewritten with the bytes it held
      {tarn::kRegBinary, tarn::Bytes(10, 7), {tarn::kRegBinary, {1, 0, 0, 0}}},  // too long to read
      {tarn::kRegNone, {}, {tarn::kRegBinary, {1, 0, 0, 0}}},  // value missing (not put below)
  };
  for (const auto& c : cases) {
    tarn::MemoryRegistry fresh;
    // The missing case still needs the key, so RegKey::Create makes it without the value.
    if (c.type != tarn::kRegNone) fresh.Put(kKey, u"FirstRun", c.type, c.before);
    else tarn::RegKey::Create(fresh, kKey);
    tarn::SettingsStore s{state, fresh, files, notifications, language, u"C:\\Tarn\\"};
    s.EnsureFirstRunMarker();
    EXPECT_EQ(fresh.Get(kKey, u"FirstRun"), c.after);
  }

  // With writes refused the marker fails, and not even the key appears.
  tarn::MemoryRegistry locked;
  locked.RefuseWrites(true);
  tarn::SettingsStore l{state, locked, files, notifications, language, u"C:\\Tarn\\"};
  l.EnsureFirstRunMarker();
  EXPECT_FALSE(locked.KeyExists(kKey));
}

TEST_F(SettingsStoreTest, CurrentProfileWithMissingFileFallsBackToProfileOne) {
  // Profile 3 is marked current but has no file on disk.
  PutConfigInfo(TableWithCurrent(2));
  store.LoadProfiles();

  const auto third = tarn::DecodeSettingsModel(ReadHost(ProfileHostPath(3)));
  EXPECT_EQ(third.modelTag, tarn::kModelTag);
  EXPECT_EQ(third.profileName, u"Old name 3") << "the factory file takes the name as stored";
  // Profile 3 gets a factory file and loses its mark; Profile 1 becomes current and loads under
  // the language table's name "Profile 1", not the stored "Old name 1".
  EXPECT_EQ(state.profiles.entries[2].isCurrent, 0u);
  EXPECT_EQ(state.profiles.entries[0].isCurrent, 1u);
  EXPECT_EQ(state.currentProfile, 0u);
  EXPECT_EQ(state.model.profileName, u"Profile 1");
  EXPECT_TRUE(notifications.shown.empty());
}

TEST_F(SettingsStoreTest, LoadsTheMarkedProfileAndLeavesOtherFilesAlone) {
  PutConfigInfo(TableWithCurrent(1));
  WriteHost(ProfileHostPath(2), UserFile(u"Mine"));
  const tarn::Bytes fourth = UserFile(u"Other user settings");
  WriteHost(ProfileHostPath(4), fourth);
  store.LoadProfiles();

  // Only the marked Profile 2 is read: Profile 4 keeps its bytes and no Profile 1 file is made.
  EXPECT_EQ(state.currentProfile, 1u);
  EXPECT_EQ(state.model.profileName, u"Mine");
  EXPECT_EQ(ReadHost(ProfileHostPath(4)), fourth);
  EXPECT_FALSE(fs::exists(ProfileHostPath(1)));
}

TEST_F(SettingsStoreTest, WrongTagIsReportedAndReplacedAtStartUp) {
  PutConfigInfo(TableWithCurrent(1));
  tarn::Bytes damaged = UserFile(u"Damaged");
  // Changing the first byte spoils the tag, so the load reports the file, writes a factory file
  // over it and falls back to Profile 1.
  damaged[0] = 0x12;
  WriteHost(ProfileHostPath(2), damaged);
  store.LoadProfiles();

  ASSERT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(notifications.shown[0].text, ProfilePath(2) + u" is not a settings file.");
  EXPECT_EQ(notifications.shown[0].caption, u"Info");
  EXPECT_EQ(tarn::DecodeSettingsModel(ReadHost(ProfileHostPath(2))).modelTag, tarn::kModelTag);
  EXPECT_EQ(state.currentProfile, 0u);
}

TEST_F(SettingsStoreTest, SeveralMarkedProfilesLeaveOnlyTheLoadedOneCurrent) {
  tarn::ProfileTable table = TableWithCurrent(1);
  // Entries 1 and 3 are both marked: entry 1, whose file exists, loads, and entry 3's mark is
  // cleared without creating its file.
  table.entries[3].isCurrent = 1;
  PutConfigInfo(table);
  WriteHost(ProfileHostPath(2), UserFile(u"Mine"));
  store.LoadProfiles();
  EXPECT_EQ(state.currentProfile, 1u);
  EXPECT_EQ(state.profiles.entries[3].isCurrent, 0u);
  EXPECT_FALSE(fs::exists(ProfileHostPath(4)));
}

TEST_F(SettingsStoreTest, ConfigInfoOfWrongTypeOrSizeIsRewritten) {
  struct Case {
    std::uint32_t type;
    tarn::Bytes data;
    bool rewritten;
    std::size_t current;
  };
  // The encoded table, still marking Profile 2, is cut to 3200 bytes.
  tarn::Bytes shortTable = tarn::EncodeProfileTable(TableWithCurrent(1));
  shortTable.resize(3200);
  WriteHost(ProfileHostPath(2), UserFile(u"Mine"));
  // A case counts as rewritten when the stored value is binary and 8000 bytes: the short binary
  // table stays as written and still yields Profile 2; the same bytes as REG_SZ are read too, then
  // rewritten; 9000 bytes are not read at all, so Profile 1 loads.
  const Case cases[] = {
      {tarn::kRegBinary, shortTable, false, 1},  // a short table reads as far as it goes
      {tarn::kRegSz, shortTable, true, 1},
      {tarn::kRegBinary, tarn::Bytes(9000, 0), true, 0},  // too big: not read, written back as zeros
  };
  for (const auto& c : cases) {
    tarn::MemoryRegistry fresh;
    fresh.Put(kKey, u"ConfigInfo", c.type, c.data);
    tarn::SettingsState st;
    // Each case gets its own registry and state but shares the folder holding Profile 2's file.
    tarn::SettingsStore s{st, fresh, files, notifications, language, u"C:\\Tarn\\"};
    s.LoadProfiles();
    const auto stored = fresh.Get(kKey, u"ConfigInfo");
    EXPECT_EQ(stored->type == tarn::kRegBinary && stored->data.size() == 8000, c.rewritten);
    EXPECT_EQ(st.currentProfile, c.current);
  }
}

TEST_F(SettingsStoreTest, ShortProfileFileLoadsWithZeroRest) {
  tarn::Bytes cut = UserFile(u"Cut");
  // Cut to 22020 bytes, the file still loads, and the checked fields come out zero.
  cut.resize(22020);
  WriteHost(ProfileHostPath(1), cut);
  EXPECT_EQ(store.ReadProfileFile(ProfilePath(1), u"x", true), tarn::ProfileReadResult::Loaded);
  EXPECT_EQ(state.model.dpiLevels[1], 0u);
  EXPECT_EQ(state.model.ledSpeed, 0u);
  // Profile 5 has no file; passing false for the third argument asks the store not to report it.
  EXPECT_EQ(store.ReadProfileFile(ProfilePath(5), u"x", false), tarn::ProfileReadResult::Missing);
  EXPECT_FALSE(fs::exists(ProfileHostPath(5))) << "missing without reportMissing creates nothing";
}

TEST_F(SettingsStoreTest, TrailingByteIsWrittenBack) {
  PutConfigInfo(TableWithCurrent(0));
  // The file ends in 0x5A instead of UserFile's default 0; after a save with a new report rate
  // that byte is still last.
  WriteHost(ProfileHostPath(1), UserFile(u"Mine", 0x5A));
  store.LoadProfiles();
  state.model.reportRate = 8;
  store.SaveCurrentProfileFile();
  const tarn::Bytes saved = ReadHost(ProfileHostPath(1));
  ASSERT_EQ(saved.size(), 22585u);
  EXPECT_EQ(saved.back(), 0x5A);
  EXPECT_EQ(tarn::DecodeSettingsModel(saved).reportRate, 8u);
}

TEST_F(SettingsStoreTest, ReadOnlyProfileTwoIsToldNotSaved) {
  PutConfigInfo(TableWithCurrent(1));
  const tarn::Bytes mine = UserFile(u"Mine");
  WriteHost(ProfileHostPath(2), mine);
  store.LoadProfiles();
  // Made read-only after loading, so only the save meets it.
  files.MakeReadOnly(ProfilePath(2));
  state.model.reportRate = 8;
  EXPECT_FALSE(store.SaveCurrentProfileFile());
  // Only Profile 1 has a fallback; for the others the user hears that the settings were not saved.
  ASSERT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(notifications.shown[0].text, tarn::SubstituteText(language.Text("str_msg5"), ProfilePath(2)));
  // The DefaultSetting fallback is for Profile 1 only: no value is written and the flag stays
  // false, while the file keeps its bytes.
  EXPECT_FALSE(registry.Get(kKey, u"DefaultSetting"));
  EXPECT_FALSE(state.defaultSettingInUse);
  EXPECT_EQ(ReadHost(ProfileHostPath(2)), mine);
}

TEST_F(SettingsStoreTest, ReadOnlyProfileOneGoesToDefaultSettingForTheRun) {
  store.EnsureFirstRunMarker();
  store.LoadProfiles();
  files.MakeReadOnly(ProfilePath(1));
  // 3000 differs from the file's 500 and from the 250s set before the read, so the read below
  // shows where its values came from.
  state.model.dpiLevels = {3000, 0, 0};
  store.SaveCurrentProfileFile();
  EXPECT_TRUE(notifications.shown.empty());
  ASSERT_TRUE(state.defaultSettingInUse);
  EXPECT_EQ(registry.Get(kKey, u"DefaultSetting")->data, tarn::EncodeSettingsModel(state.model));

  state.model.dpiLevels = {250, 250, 250};
  EXPECT_EQ(store.ReadProfileFile(ProfilePath(1), u"Profile 1", true), tarn::ProfileReadResult::Loaded);
  EXPECT_EQ(state.model.dpiLevels, (std::array<std::uint32_t, 3>{3000, 0, 0})) << "read from DefaultSetting";
  EXPECT_EQ(tarn::DecodeSettingsModel(ReadHost(ProfileHostPath(1))).dpiLevels[0], 500u) << "the file is untouched";
}

TEST_F(SettingsStoreTest, FailedSavesAreReported) {
  store.EnsureFirstRunMarker();
  store.LoadProfiles();
  // Profile 1 read-only and the registry refusing the fallback.
  files.MakeReadOnly(ProfilePath(1));
  // Both ways out are closed, so the one message is str_msg5 with Profile 1's path.
  registry.RefuseWrites(true);
  store.SaveCurrentProfileFile();
  ASSERT_EQ(notifications.shown.size(), 1u);
  EXPECT_EQ(notifications.shown[0].text, u"Cannot save the settings of " + ProfilePath(1) + u".");
  EXPECT_FALSE(state.defaultSettingInUse);

  // The file disappeared while the program ran.
  fs::remove(ProfileHostPath(1));
  store.SaveCurrentProfileFile();
  ASSERT_EQ(notifications.shown.size(), 2u);
  EXPECT_EQ(notifications.shown[1].text, u"Cannot find " + ProfilePath(1) + u".");
  EXPECT_FALSE(fs::exists(ProfileHostPath(1))) << "saving never creates the file";
}

TEST_F(SettingsStoreTest, SaveConfigInfoNeedsTheExistingKey) {
  // Before the marker the key is absent; SaveConfigInfo returns false and leaves it absent. After
  // the marker the table is written and entry 5's program path reads back.
  EXPECT_FALSE(store.SaveConfigInfo());
  EXPECT_FALSE(registry.KeyExists(kKey));
  store.EnsureFirstRunMarker();
  state.profiles.entries[4].programPath = u"game.exe";
  EXPECT_TRUE(store.SaveConfigInfo());
  EXPECT_EQ(tarn::DecodeProfileTable(registry.Get(kKey, u"ConfigInfo")->data).entries[4].programPath, u"game.exe");
}

// Only the first %s, %ls or %S takes the path; later ones, other specifiers, %% and a lone % stay
// exactly as written, and nothing is collapsed.
TEST(SubstituteText, OnlyThePathIsInserted) {
  struct Case {
    std::u16string pattern, expected;
  };
  const Case cases[] = {
      {u"File %s missing", u"File C:\\a.cfg missing"},
      {u"%ls!", u"C:\\a.cfg!"},
      {u"%S", u"C:\\a.cfg"},
      {u"%n%d %s %s %x", u"%n%d C:\\a.cfg %s %x"},
      {u"100%% of %s", u"100%% of C:\\a.cfg"},
      {u"no placeholder", u"no placeholder"},
      {u"trailing %", u"trailing %"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::SubstituteText(c.pattern, u"C:\\a.cfg"), c.expected);
}

// %d, %i and %u take the numbers in order; %s, %n, %x, %% and %%d are skipped, and placeholders
// past the last number stay.
TEST(SubstituteNumbers, OnlyTheNumbersAreInsertedInTurn) {
  struct Case {
    std::u16string pattern, expected;
  };
  const Case cases[] = {
      {u"from %d to %d.", u"from 1 to 255."},
      {u"%i-%u", u"1-255"},
      {u"%s %n %d %x %d %d", u"%s %n 1 %x 255 %d"},  // more placeholders than numbers: the rest stays
      {u"100%% %d", u"100%% 1"},
      {u"%%d %d", u"%%d 1"},
      {u"only %d", u"only 1"},
      {u"none", u"none"},
      {u"%", u"%"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(tarn::SubstituteNumbers(c.pattern, {1, 255}), c.expected);
  EXPECT_EQ(tarn::SubstituteNumbers(u"%d%d", {-3, 40}), u"-340") << "a number is never read as a placeholder";
}

}  // namespace
