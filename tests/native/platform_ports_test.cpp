// The in-memory registry behind the tests and the virtual build: refused writes, key order, key handles.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/util/text.h"

// Gives each registry contract test in the included file its own empty MemoryRegistry and a base
// key path to work under.
class RegistryContract : public ::testing::Test {
 protected:
  tarn::MemoryRegistry registry;
  std::u16string base = u"Software\\TarnTest";
};

class FileContract : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so separate runs and tests never
  // share a folder. Leftovers are removed first, then C/Tarn is created under the root.
  static std::filesystem::path FreshRoot() {
    auto root = std::filesystem::temp_directory_path() /
                ("tarn-files-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "C" / "Tarn");
    return root;
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::u16string Path(std::u16string_view name) { return u"C:\\Tarn\\" + std::u16string(name); }
  // Asks FolderFiles to make the file read-only and reports success whatever the outcome.
  bool MakeReadOnly(const std::u16string& path) {
    files.MakeReadOnly(path);
    return true;
  }

  // root is declared before files, so it is initialised first. files is built on that root, and
  // swapping the two declarations would hand FolderFiles an empty path.
  std::filesystem::path root = FreshRoot();
  tarn::FolderFiles files{root};
};

#include "shared/file_contract.inc"
#include "shared/registry_contract.inc"

namespace {

// With writes refused, creating a new key fails with AccessDenied, yet an existing key still
// opens. Setting a value and deleting the key are both refused, and the stored bytes and the key
// list stay as they were.
TEST(MemoryRegistry, RefusedWritesLeaveEverythingAsItWas) {
  tarn::MemoryRegistry registry;
  const std::uint8_t one[4] = {1, 0, 0, 0};
  registry.Put(u"Software\\KELVO\\TarnMouse", u"FirstRun", tarn::kRegBinary, one);
  registry.RefuseWrites(true);

  tarn::RegStatus status;
  EXPECT_FALSE(tarn::RegKey::Create(registry, u"Software\\Other", &status));
  EXPECT_EQ(status, tarn::RegStatus::AccessDenied);
  auto key = tarn::RegKey::Create(registry, u"Software\\KELVO\\TarnMouse", &status);
  ASSERT_TRUE(key) << "an existing key still opens";
  const std::uint8_t two[4] = {2, 0, 0, 0};
  EXPECT_EQ(registry.SetValue(key.handle(), u"FirstRun", tarn::kRegBinary, two), tarn::RegStatus::AccessDenied);
  EXPECT_EQ(registry.DeleteKey(tarn::kLocalMachine, u"Software\\KELVO\\TarnMouse"), tarn::RegStatus::AccessDenied);
  EXPECT_EQ(registry.Get(u"Software\\KELVO\\TarnMouse", u"FirstRun")->data, tarn::Bytes(one, one + 4));
  EXPECT_FALSE(registry.KeyExists(u"Software\\Other"));
}

// Enumeration compares names in upper case. "_" (0x5F) sorts after the capitals 'A'..'Z'
// (0x41–0x5A), so "b" read as "B" comes before "_x".
TEST(MemoryRegistry, UnderscoreSortsAfterLettersAsWindowsUpperCaseOrder) {
  tarn::MemoryRegistry registry;
  auto key = tarn::RegKey::Create(registry, u"K");
  for (const char16_t* name : {u"_x", u"b", u"A"}) tarn::RegKey::Create(registry, name, nullptr, key.handle());
  std::u16string name;
  std::vector<std::u16string> names;
  for (std::uint32_t i = 0; registry.EnumSubKey(key.handle(), i, name) == tarn::RegStatus::Ok; ++i)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"b", u"_x"}));
}

// RegKey owns its handle. Moving it leaves one open key, not two, and leaving the scope closes
// that key once.
TEST(MemoryRegistry, KeysAreClosedByTheirOwner) {
  tarn::MemoryRegistry registry;
  {
    auto a = tarn::RegKey::Create(registry, u"A");
    auto b = std::move(a);
    EXPECT_EQ(registry.OpenKeyCount(), 1u);
  }
  EXPECT_EQ(registry.OpenKeyCount(), 0u);
}

// The handle stays open after its key is deleted, but a write through it fails with Failed rather
// than AccessDenied.
TEST(MemoryRegistry, DeletedKeyHandleFails) {
  tarn::MemoryRegistry registry;
  auto key = tarn::RegKey::Create(registry, u"A\\B");
  ASSERT_EQ(registry.DeleteKey(tarn::kLocalMachine, u"A\\B"), tarn::RegStatus::Ok);
  const std::uint8_t one[1] = {1};
  EXPECT_EQ(registry.SetValue(key.handle(), u"v", tarn::kRegBinary, one), tarn::RegStatus::Failed);
}

}  // namespace
