#pragma once
// Loading the program's visible texts from its language file.

#include <optional>
#include <string>
#include <string_view>

#include "core/i18n/language_table.h"
#include "core/i18n/markup_document.h"
#include "core/platform/code_page_port.h"
#include "core/platform/file_port.h"

namespace tarn {

// The text of `key` inside the first `section` child of the document's first root element, or, failing
// that, inside the first `section` child of that element, and so on down; empty when not found.
std::u16string LookupText(MarkupDocument& document, std::u16string_view section, std::u16string_view key);

// The value of attribute `name` of the document's first root element (references decoded), or nothing.
std::optional<std::u16string> RootAttribute(const MarkupDocument& document, std::u16string_view name);

// Fills a table from a parsed document: the same texts LookupText gives for "config" and each key, and
// what the root element says of the language.
LanguageTable LanguageTableFromDocument(MarkupDocument& document);

// Reads and indexes the file into `document` (kept by the caller) and returns the texts. A file that
// cannot be read leaves every text empty; a damaged one still gives the texts its tree holds.
LanguageTable LoadLanguageTable(std::u16string_view path, FilePort& files, CodePagePort& codePages,
                                MarkupDocument& document);
LanguageTable LoadLanguageTable(std::u16string_view path, FilePort& files, CodePagePort& codePages);

}  // namespace tarn
