// tarnctl traffic: every request a profile produces when it is written into the mouse, against the
// virtual mouse on virtual time, and what gets saved.

#include <filesystem>
#include <iostream>
#include <random>
#include <nlohmann/json.hpp>

#include "core/app/session.h"
#include "core/i18n/language_table.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/fake_hid_library.h"
#include "core/platform/portable/folder_files.h"
#include "core/platform/portable/memory_registry.h"
#include "core/platform/portable/portable_semaphores.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"
#include "tools/tarnctl/quiet_ports.h"
#include "virtual_mouse/virtual_mouse.h"

namespace tarnctl {

namespace {

// Any argument this usage text does not allow sends it to Usage, including an option given as the
// last argument with no value after it.
constexpr const char* kUsage = "traffic PROFILE.cfg [--table CONFIGINFO.bin] [--macros DIR]";
// The temporary folder's C/Tarn/Profile tree mirrors this directory, so the store's profile paths
// under it have a folder to be written into.
constexpr std::u16string_view kAppDirectory = u"C:\\Tarn\\";

// A folder of its own for the copy of the profile file, removed when done.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // The name ends in a number from std::random_device, and any leftover folder with that name is
    // removed before the nested tree is created, so each run starts from an empty folder.
    path_ = std::filesystem::temp_directory_path() / ("tarnctl-traffic-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "C" / "Tarn" / "Profile");
  }
  ~TemporaryFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

// Trace of the parsing: for "traffic a.cfg --table", "--table" has no value after it, so the first
// branch fails; the profile path is already set, so the third branch fails too and Usage is
// returned.
int TrafficCommand(const Args& args) {
  std::string profilePath, tablePath, macroFolder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--table" && i + 1 < args.size()) tablePath = args[++i];
    else if (args[i] == "--macros" && i + 1 < args.size()) macroFolder = args[++i];
    else if (profilePath.empty() && !args[i].starts_with("--")) profilePath = args[i];
    else return Usage(kUsage);
  }
  if (profilePath.empty()) return Usage(kUsage);

  std::string error;
  const auto profileBytes = ReadHostFile(profilePath, error);
  if (!profileBytes) return Fail(error);
  // Without --table the profile table is kProfileTableSize zero bytes; a given table must have
  // exactly that size.
  tarn::Bytes table(tarn::kProfileTableSize, 0);
  if (!tablePath.empty()) {
    const auto bytes = ReadHostFile(tablePath, error);
    if (!bytes) return Fail(error);
    if (bytes->size() != tarn::kProfileTableSize)
      return Fail(tablePath + ": a Profile table has " + std::to_string(tarn::kProfileTableSize) + " bytes, not " +
                  std::to_string(bytes->size()));
    table = *bytes;
  }

  tarn::MemoryRegistry registry;
  // The table is seeded as the ConfigInfo value; after the write the saved value is read back from
  // the same key and compared.
  registry.Put(tarn::kSettingsKeyPath, u"ConfigInfo", tarn::kRegBinary, table);
  if (!macroFolder.empty() && !LoadMacroFolder(macroFolder, registry, error)) return Fail(error);

  TemporaryFolder folder;
  tarn::FolderFiles files(folder.path());
  QuietNotifications notifications;
  QuietDialogs dialogs;
  tarn::FakeClock clock(0);
  tarn::PortableSemaphores semaphores;
  tarn::VirtualMouse mouse(clock, semaphores);
  tarn::FakeHidLibrary hid;
  NoPointerSettings pointer;
  NoForeground foreground;
  AsciiLayout layout;
  QuietDebugOutput debug;
  tarn::LanguageTable language;
  tarn::SettingsState settings;
  // The program's model over the virtual mouse, on virtual time.
  tarn::Session session(tarn::SessionPorts{registry, files, notifications, dialogs, mouse, semaphores, hid, mouse, clock,
                                           pointer, foreground, layout, debug, nullptr},
                        settings, language, std::u16string(kAppDirectory));
  tarn::SettingsStore& store = session.Store();

  // The profiles come from the same table that was seeded into the registry, and each entry's file
  // path is set by the store. With no entry flagged current, profile 0 is used.
  settings.profiles = tarn::DecodeProfileTable(table);
  settings.currentProfile = 0;
  for (std::size_t k = 0; k < tarn::kProfileCount; ++k) {
    settings.profiles.entries[k].filePath = store.ProfileFilePath(k);
    if (settings.profiles.entries[k].isCurrent && settings.currentProfile == 0) settings.currentProfile = k;
  }
  // The given profile bytes are copied to the current entry's path inside the temporary folder, so
  // the write starts from exactly that file.
  const std::u16string copyPath = settings.Current().filePath;
  if (!WriteHostFile(files.HostPath(copyPath), *profileBytes, error)) return Fail(error);
  if (store.ReadProfileFile(copyPath, u"", false) != tarn::ProfileReadResult::Loaded)
    return Fail(profilePath + ": not a profile file");

  // Opening the driver sends its own requests. ClearLog drops them and any violations, so the
  // output covers only the write below.
  session.StartDriverLink({});
  if (!session.Channel().OpenDriver()) return Fail("the virtual mouse did not open");
  mouse.ClearLog();

  // Apply's own write.
  const bool ok = session.Writer().WriteSettingsToMouse(false);

  // Each request gives its tick time, control code and whole input in hex. Its type is null unless
  // the control code is kControlRequest.
  nlohmann::ordered_json requests = nlohmann::ordered_json::array();
  for (const auto& entry : mouse.Log()) {
    nlohmann::ordered_json request = {{"t", entry.time}, {"code", entry.controlCode}, {"type", nullptr},
                                      {"hex", tarn::ToHex(entry.input)}};
    if (entry.controlCode == tarn::kControlRequest) request["type"] = entry.requestType;
    requests.push_back(request);
  }
  // Both saved checks are false whenever the write failed. Otherwise configInfo compares the
  // registry value with the encoded profile table, and profile compares the file with the encoded
  // model followed by the trailing byte.
  const auto savedTable = registry.Get(tarn::kSettingsKeyPath, u"ConfigInfo");
  tarn::Bytes expectedFile = tarn::EncodeSettingsModel(settings.model);
  expectedFile.push_back(settings.trailingByte);
  const auto savedFile = ReadHostFile(files.HostPath(copyPath), error);
  const nlohmann::ordered_json out = {
      {"ok", ok},
      {"requests", requests},
      {"mouse", nlohmann::ordered_json::parse(mouse.StateJson())},
      {"violations", mouse.Violations()},
      {"saved",
       {{"configInfo", ok && savedTable && savedTable->data == tarn::EncodeProfileTable(settings.profiles)},
        {"profile", ok && savedFile && *savedFile == expectedFile}}},
  };
  // The driver is closed only after the log, state and saved files have been captured.
  session.Channel().CloseDriver();
  std::cout << out.dump(2) << "\n";
  // The exit code is 0 even when the write failed; the outcome is in the JSON's "ok" and "saved"
  // fields.
  return 0;
}

}  // namespace tarnctl
