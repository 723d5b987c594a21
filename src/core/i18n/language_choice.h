#pragma once
// Choosing the program's language while it runs: the shipped language files wait in the "languages" folder
// beside the program, and the chosen one is put in place as language.xml, the one file the program reads
// at start; a restart then shows it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class CodePagePort;
class FilePort;

// Every language the program ships, by tag, in the order the menus list them. A file of the languages
// folder that is not among them is never used: the tag is part of a path.
inline constexpr std::array<std::u16string_view, 13> kShippedLanguageTags = {
    u"en", u"de", u"es", u"fr", u"it", u"ja", u"ko", u"pl", u"pt-BR", u"ru", u"tr", u"zh-Hans", u"zh-Hant"};

struct LanguageEntry {
  std::u16string tag;
  std::u16string name;  // the language's own name, from its file (the tag when the file names none)
  // The faces its file names for its script (empty when it names none): its name is drawn in them.
  std::u16string font;
  std::u16string fallbackFont;
  bool operator==(const LanguageEntry&) const = default;
};

// The shipped languages whose files are in `appDirectory`languages\, in the order above.
std::vector<LanguageEntry> FindLanguages(FilePort& files, CodePagePort& codePages, const std::u16string& appDirectory);

// Puts languages\<tag>.xml in place as language.xml, whole or not at all (a new file beside it, then
// moved over it in one step). False for a tag that is not shipped or a file that cannot be read or written;
// language.xml is as it was then.
bool InstallLanguage(FilePort& files, const std::u16string& appDirectory, std::u16string_view tag);

}  // namespace tarn
