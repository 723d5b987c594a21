// Lookups in any language file: the bytes up to the first zero byte name a key (or a section), the rest is
// the file. The loader reads the file through the file port like the program; every lookup agrees with
// the table it loaded, a name that is no key finds nothing, and no lookup crashes or hangs.

#include <algorithm>
#include <string>

#include "core/i18n/language_loader.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "fuzz_check.h"
#include "targets.h"
#include "shared/memory_files.h"

namespace tarn::fuzz {

int Language(const std::uint8_t* data, std::size_t size) {
  static IconvCodePages codePages;
  const std::uint8_t* end = data + size;
  const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
  const std::string name(data, split);
  const std::u16string name16(name.begin(), name.end());  // byte by byte, as a file's ASCII names read

  testing::MemoryFiles files;
  files.folders = {u"C:", u"C:\\Tarn"};
  files.files[u"C:\\Tarn\\language.xml"] = Bytes(split == end ? end : split + 1, end);
  MarkupDocument document;
  const LanguageTable table = LoadLanguageTable(u"C:\\Tarn\\language.xml", files, codePages, document);

  const auto index = LanguageKeyIndex(name);
  TARN_CHECK(!index || kLanguageKeys[*index] == name);
  if (!index) TARN_CHECK(table.Text(name).empty());
  if (index) TARN_CHECK(&table.Text(name) == &table.Text(*index));
  // A key looked up on its own finds what the one walk of the loader found.
  if (index) TARN_CHECK(LookupText(document, u"config", name16) == table.Text(*index));
  // Any name as a section or a key: no crash, and the document stays usable.
  (void)LookupText(document, name16, u"str_ok");
  (void)LookupText(document, u"config", name16);
  TARN_CHECK(LookupText(document, u"config", u"str_ok") == table.Text("str_ok"));
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::Language)
