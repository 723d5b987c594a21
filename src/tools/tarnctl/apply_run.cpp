#include "tools/tarnctl/apply_run.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/app/profile_document.h"
#include "core/device/device_presence.h"
#include "core/i18n/language_loader.h"
#include "core/platform/write_lock_port.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"
#include "virtual_mouse/virtual_mouse.h"

namespace tarnctl {

namespace {

struct Outcome {
  int code = 0;
  std::string reason;
};

// What a write's end means for the command: 0 only when the mouse took the settings and both saves held.
Outcome OutcomeOfWrite(const tarn::WriteResult& result, const tarn::SettingsState& settings) {
  switch (result.failure) {
    case tarn::WriteFailure::None: break;
    case tarn::WriteFailure::MouseAbsent: return {kApplyMouseAbsent, std::string(kNotPlugged) + "; nothing written"};
    case tarn::WriteFailure::DriverUnavailable:
      return {kApplyDriverUnavailable, std::string(kNoDriver) + "; nothing written"};
    case tarn::WriteFailure::Refused:
      return {kApplyRefused, "the mouse did not take the button table; the settings were not saved"};
    case tarn::WriteFailure::Busy:
      return {kApplyWriteLockBusy, "another program held the write lock; nothing written"};
  }
  const std::string table = "the Profile table (HKEY_LOCAL_MACHINE\\Software\\KELVO\\TarnMouse, ConfigInfo)";
  const std::string file = "the Profile file " + tarn::ToUtf8(settings.Current().filePath);
  if (!result.tableSaved && !result.fileSaved)
    return {kApplyNotSaved, "the mouse took the settings, but neither " + table + " nor " + file + " was saved"};
  if (!result.tableSaved) return {kApplyNotSaved, "the mouse took the settings, but " + table + " was not saved"};
  if (!result.fileSaved) return {kApplyNotSaved, "the mouse took the settings, but " + file + " was not saved"};
  return {};
}

}  // namespace

int RunApply(const std::string& file, ApplyPorts& ports, std::ostream& out, std::ostream& err) {
  const auto fail = [&err](int code, const std::string& reason) {
    err << "tarnctl: " << reason << "\n";
    return code;
  };
  // Refused before anything is read or opened: without the rights every save below would fail after the
  // mouse took the settings, and the mouse and the disk would disagree.
  if (!ports.runsAsAdministrator())
    return fail(kApplyNotAdministrator,
                "apply writes the program's settings (HKEY_LOCAL_MACHINE, the Profile folder) and opens the mouse's "
                "driver: it needs an elevated prompt (Run as administrator); nothing written");

  std::string error;
  const auto bytes = ReadHostFile(file, error);
  if (!bytes) return fail(1, error);
  const tarn::LanguageTable language =
      tarn::LoadLanguageTable(ports.appDirectory + u"language.xml", ports.session.files, ports.codePages);
  tarn::KeyboardLayoutPort& layout = ports.session.keyboardLayout;

  // Everything is read and checked before the mouse or the settings are touched.
  std::string fileError;
  const auto image = ProfileImageOf(*bytes, file, fileError);
  const bool looksLikeDocument = !bytes->empty() && !image;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (looksLikeDocument) {
    auto read = tarn::ReadProfileDocument(text, tarn::SettingsModel{}, language, layout);
    if (const auto* refused = std::get_if<tarn::DocumentError>(&read)) {
      // A file that is neither: say what a profile file would have needed too.
      if (refused->field == "format" || refused->field.empty()) return fail(1, fileError + "; nor a profile document");
      return fail(1, file + ": " + refused->Text() + "; nothing written");
    }
  } else if (!image) {
    return fail(1, fileError);
  }

  // Held until the driver is closed again: the session below closes it on every way out, before this.
  const tarn::WriteLockHold hold(ports.writeLock, tarn::kWriteLockWait);
  switch (hold.Wait()) {
    case tarn::LockWait::Held: break;
    case tarn::LockWait::TimedOut:
      return fail(kApplyWriteLockBusy,
                  "another program (TarnConfig.exe?) held the write lock for " +
                      std::to_string(tarn::kWriteLockWait / 1000) + " s; nothing written");
    case tarn::LockWait::Unavailable:
      return fail(kApplyWriteLockBusy,
                  "the write lock cannot be made or opened, so a write of the running program could interleave "
                  "with this one; nothing written");
  }

  tarn::SettingsState settings;
  tarn::Session session(ports.session, settings, language, ports.appDirectory);
  // The mouse is there and its driver open, through the program's own start sequence.
  if (!tarn::IsMousePresent(ports.session.presence, tarn::kMouseHardwareId))
    return fail(kApplyMouseAbsent, std::string(kNotPlugged) + "; nothing written");
  session.StartDriverLink({});
  if (!session.OpenDevice()) return fail(kApplyDriverUnavailable, std::string(kNoDriver) + "; nothing written");

  // The program's settings as it starts with them; the file becomes the current Profile's settings.
  session.LoadSettings();
  if (image) {
    settings.model = image->model;
    settings.trailingByte = image->trailingByte;
  } else {
    // Read again onto the current Profile's settings: what the document leaves out keeps their values.
    auto read = tarn::ReadProfileDocument(text, settings.model, language, layout);
    if (const auto* refused = std::get_if<tarn::DocumentError>(&read)) return fail(1, file + ": " + refused->Text());
    if (const auto refused = tarn::ImportTravellingProfile(std::get<tarn::TravellingProfile>(read), settings,
                                                           session.Macros(), ports.session.clock.TickCount()))
      return fail(1, file + ": " + refused->Text() + "; nothing written");
  }

  // Apply's own write.
  const tarn::WriteResult result = session.Writer().Write(false);
  nlohmann::ordered_json shown = {{"written", result.Written()},
                                  {"tableSaved", result.tableSaved},
                                  {"fileSaved", result.fileSaved},
                                  {"profile", settings.currentProfile + 1}};
  if (ports.mouse) shown["mouse"] = nlohmann::ordered_json::parse(ports.mouse->StateJson());
  session.Channel().CloseDriver();
  out << shown.dump(2) << "\n";
  const Outcome outcome = OutcomeOfWrite(result, settings);
  if (outcome.code != 0) return fail(outcome.code, outcome.reason);
  return 0;
}

}  // namespace tarnctl
