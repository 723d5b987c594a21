// tarnctl language / markup: what the program reads from a language file, and the reader's element index.

#include <iostream>
#include <nlohmann/json.hpp>

#include "core/i18n/language_loader.h"
#include "core/i18n/markup_document.h"
#include "core/util/text.h"
#include "tools/tarnctl/commands.h"

#ifdef _WIN32
#include "win/platform/win_code_pages.h"
#else
#include "core/platform/portable/iconv_code_pages.h"
#endif

namespace tarnctl {

namespace {

using nlohmann::ordered_json;

// Reads and indexes a host file as the program reads its language file; false when it cannot be read.
bool ReadDocument(const std::string& path, tarn::MarkupDocument& document, bool& wellFormed, std::string& error) {
  // ReadHostFile has already put the path into `error`.
  const auto bytes = ReadHostFile(path, error);
  if (!bytes) return false;
#ifdef _WIN32
  // The code page converter is chosen at build time, Win32 on Windows and iconv elsewhere, and
  // lives only while the bytes are decoded.
  tarn::Win32CodePages codePages;
#else
  tarn::IconvCodePages codePages;
#endif
  // Only a failure to decode the bytes into text makes this false. The document's own diagnostic
  // is then reported after the path.
  if (!document.ReadTextBytes(*bytes, codePages)) {
    error = path + ": " + tarn::ToUtf8(document.Diagnostic());
    return false;
  }
  // A malformed document still returns true. `wellFormed` carries the parse outcome, so markup can
  // show how far the element index got.
  wellFormed = document.Parse();
  return true;
}

}  // namespace

std::optional<tarn::LanguageTable> ReadLanguageFile(const std::string& path, std::string& error) {
  tarn::MarkupDocument document;
  bool wellFormed = false;
  if (!ReadDocument(path, document, wellFormed, error)) return std::nullopt;
  // Whether the parse succeeded is not checked here: the table is built from whatever the document
  // holds.
  return tarn::LanguageTableFromDocument(document);
}

int LanguageCommand(const Args& args) {
  if (args.size() != 1) return Usage("language FILE.xml");
  std::string error;
  const auto table = ReadLanguageFile(args[0], error);
  if (!table) return Fail(error);
  ordered_json texts = ordered_json::object();
  // One key per language text, in the order of kLanguageKeys, which ordered_json keeps in the
  // output.
  for (std::size_t i = 0; i < tarn::kLanguageKeyCount; ++i)
    texts[std::string(tarn::kLanguageKeys[i])] = tarn::ToUtf8(table->Text(i));
  // The replace handler turns invalid UTF-8 in a text into replacement characters instead of
  // letting dump throw.
  std::cout << texts.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

int MarkupCommand(const Args& args) {
  if (args.size() != 1) return Usage("markup FILE");
  tarn::MarkupDocument document;
  bool wellFormed = false;
  std::string error;
  if (!ReadDocument(args[0], document, wellFormed, error)) return Fail(error);
  ordered_json elements = ordered_json::array();
  // Element positions run from 1 up to ElementCount inclusive; position 0 is never visited.
  for (tarn::MarkupPos pos = 1; pos <= document.ElementCount(); ++pos) {
    const tarn::MarkupElementInfo e = document.Element(pos);
    elements.push_back(ordered_json{{"name", tarn::ToUtf8(e.name)},
                                    {"start", e.start},
                                    {"length", e.length},
                                    {"depth", e.depth},
                                    {"ended", e.ended}});
  }
  const ordered_json out{{"wellFormed", wellFormed},
                         {"diagnostic", tarn::ToUtf8(document.Diagnostic())},
                         {"elements", elements}};
  std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace tarnctl
