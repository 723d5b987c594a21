#pragma once
// The commands of tarnctl. Each takes the arguments after its own name and returns the exit code:
// 0 done, 1 refused input (with a message on stderr), 2 wrong usage.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/bytes.h"

namespace tarnctl {

using Args = std::vector<std::string>;

int MacroCommand(const Args& args);
int ProfileCommand(const Args& args);

// Shared helpers.
std::optional<tarn::Bytes> ReadHostFile(const std::filesystem::path& path, std::string& error);
bool WriteHostFile(const std::filesystem::path& path, tarn::ByteView bytes, std::string& error);
int Fail(const std::string& message);   // prints "tarnctl: message", returns 1
int Usage(const std::string& usage);    // prints the usage, returns 2

}  // namespace tarnctl
