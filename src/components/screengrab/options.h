#pragma once
// The command line of ScreenGrab and the names of the pictures it saves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace screengrab {

enum class Target { Desktop, Window, Region };

struct Options {
  Target target = Target::Desktop;
  bool savePicture = false;  // -p: also save a PNG in the Pictures folder
};

// "-t desktop|window|region" once, "-p" at most once, nothing else; nothing when the line is wrong.
std::optional<Options> ParseArguments(const std::vector<std::wstring>& arguments);

inline constexpr std::wstring_view kUsage =
    L"Usage: ScreenGrab -t desktop|window|region [-p]\n\n"
    L"-t desktop\tthe whole screen\n"
    L"-t window\tthe window in front\n"
    L"-t region\ta rectangle you drag with the mouse (Escape cancels)\n"
    L"-p\t\talso save the picture as a PNG file in your Pictures folder\n\n"
    L"The picture is always put on the clipboard.";

struct Timestamp {
  int year, month, day, hour, minute, second;
};

// "Screenshot 2026-03-07 09.05.01.png"; attempt 2 and later get " (2)" and so on, for pictures taken within
// the same second.
std::wstring PictureFileName(const Timestamp& time, int attempt = 1);

}  // namespace screengrab
