#pragma once
// Conversions between the program's UTF-16 texts and UTF-8 (for the command-line tool and tests).

#include <string>
#include <string_view>

namespace tarn {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);
// ASCII-only widening, for fixed texts of the program.
std::u16string Widen(std::string_view ascii);

// Whether two file names are the same file name to Windows, which ignores case: "Game.EXE" is "game.exe".
// Folds the letters of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (the scripts program names are
// written in); other characters compare as they are.
bool SameFileName(std::u16string_view a, std::u16string_view b);

}  // namespace tarn
