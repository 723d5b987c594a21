#pragma once
// The commands of tarnctl. Each takes the arguments after its own name and returns the exit code:
// 0 done, 1 refused input (with a message on stderr), 2 wrong usage; apply has more (apply_run.h).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/i18n/language_table.h"
#include "core/settings/settings_model.h"
#include "core/util/bytes.h"

namespace tarn {
class MemoryRegistry;
}

namespace tarnctl {

using Args = std::vector<std::string>;

int MacroCommand(const Args& args);
int ProfileCommand(const Args& args);
int LanguageCommand(const Args& args);
int MarkupCommand(const Args& args);
int MenuCommand(const Args& args);
int TrafficCommand(const Args& args);
int LayoutCommand(const Args& args);
int ApplyCommand(const Args& args);
int StatusCommand(const Args& args);

// Shared helpers.
std::optional<tarn::Bytes> ReadHostFile(const std::filesystem::path& path, std::string& error);
bool WriteHostFile(const std::filesystem::path& path, tarn::ByteView bytes, std::string& error);
int Fail(const std::string& message);   // prints "tarnctl: message", returns 1
int Usage(const std::string& usage);    // prints the usage, returns 2
// A profile file's settings and trailing byte; nothing (and `error`) when the bytes are no profile file.
struct ProfileImage {
  tarn::SettingsModel model;
  std::uint8_t trailingByte = 0;
};
std::optional<ProfileImage> ProfileImageOf(const tarn::Bytes& bytes, const std::string& path, std::string& error);
std::optional<ProfileImage> ReadProfileImage(const std::string& path, std::string& error);
// The texts of a language file on the host; nothing (and `error`) when it cannot be read.
std::optional<tarn::LanguageTable> ReadLanguageFile(const std::string& path, std::string& error);
// Puts every file of the folder named by eight lower-case hex digits into the registry as the record of
// the macro with that id.
bool LoadMacroFolder(const std::string& folder, tarn::MemoryRegistry& registry, std::string& error);

}  // namespace tarnctl
