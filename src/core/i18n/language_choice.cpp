/*
 * Lists the shipped languages whose files exist, reading each one's own name and fonts from its
 * root element. It also installs a chosen language by copying its file to language.xml through a
 * ".new" file that then replaces the target. Paths are built by appending to appDirectory, so
 * appDirectory must end with a backslash.
 */
#include "core/i18n/language_choice.h"

#include <algorithm>
#include <cstdint>

#include "core/i18n/language_loader.h"
#include "core/i18n/markup_document.h"
#include "core/platform/file_port.h"

namespace tarn {

namespace {

std::u16string LanguagePath(const std::u16string& appDirectory, std::u16string_view tag) {
  return appDirectory + u"languages\\" + std::u16string(tag) + u".xml";
}

bool Shipped(std::u16string_view tag) {
  return std::find(kShippedLanguageTags.begin(), kShippedLanguageTags.end(), tag) != kShippedLanguageTags.end();
}

}  // namespace

std::vector<LanguageEntry> FindLanguages(FilePort& files, CodePagePort& codePages, const std::u16string& appDirectory) {
  std::vector<LanguageEntry> found;
  for (std::u16string_view tag : kShippedLanguageTags) {
    MarkupDocument document;
    // A file that cannot be read is skipped; the parse result is ignored.
    if (!document.ReadTextFile(files, LanguagePath(appDirectory, tag), codePages)) continue;
    document.Parse();
    // A missing or empty name falls back to the tag.
    std::u16string name = RootAttribute(document, u"name").value_or(u"");
    found.push_back({std::u16string(tag), name.empty() ? std::u16string(tag) : std::move(name),
                     RootAttribute(document, u"font").value_or(u""),
                     RootAttribute(document, u"fallbackFont").value_or(u"")});
  }
  return found;
}

bool InstallLanguage(FilePort& files, const std::u16string& appDirectory, std::u16string_view tag) {
  // Only a listed tag reaches the path.
  if (!Shipped(tag)) return false;
  FileError error = FileError::None;
  auto source = files.OpenForReading(LanguagePath(appDirectory, tag), error);
  if (!source) return false;
  std::vector<std::uint8_t> bytes, chunk(16384);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(chunk, got)) return false;  // half a file would be a damaged language
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
  }
  source.reset();
  // An empty source is refused, so language.xml never becomes empty.
  if (bytes.empty()) return false;
  const std::u16string target = appDirectory + u"language.xml";
  const std::u16string fresh = target + u".new";
  auto file = files.CreateTruncated(fresh, error);
  if (!file) return false;
  const bool written = file->Write(bytes) && file->Flush();
  // Closes the file before Replace moves it.
  file.reset();
  if (written && files.Replace(fresh, target) == FileError::None) return true;
  // On failure the ".new" file is removed and the target is left as it was.
  files.Delete(fresh);
  return false;
}

}  // namespace tarn
