// Any bytes as a language file: decoding, the element index, navigation and element data must neither
// crash nor break the index's own invariants, and the loader's single walk must agree with LookupText.

#include <string>

#include "core/i18n/language_loader.h"
#include "core/i18n/markup_document.h"
#include "core/platform/portable/iconv_code_pages.h"
#include "fuzz_check.h"
#include "targets.h"

namespace tarn::fuzz {

namespace {

void CheckIndex(const tarn::MarkupDocument& doc) {
  const std::int64_t textLength = std::int64_t(doc.Text().size());
  for (tarn::MarkupPos p = 1; p <= doc.ElementCount(); ++p) {
    const tarn::ElementRecord& r = doc.Record(p);
    TARN_CHECK(r.start >= 0 && r.length > 0 && std::int64_t(r.start) + r.length <= textLength);
    TARN_CHECK(r.startTagLength > 0 && r.startTagLength <= r.length);
    TARN_CHECK(r.endTagLength >= 0 && r.startTagLength + r.endTagLength <= r.length);
    TARN_CHECK(r.parent < p && r.nextSibling <= doc.ElementCount() && r.prevSibling <= doc.ElementCount());
    TARN_CHECK(r.depth == (r.parent == 0 ? 0u : doc.Record(r.parent).depth + 1));
    if (r.parent != 0) {
      const tarn::ElementRecord& up = doc.Record(r.parent);
      TARN_CHECK(r.start > up.start && std::int64_t(r.start) + r.length <= std::int64_t(up.start) + up.length);
    }
    TARN_CHECK(!doc.ElementName(p).empty());
    (void)doc.ElementData(p);
  }
}

}  // namespace

int Markup(const std::uint8_t* data, std::size_t size) {
  static tarn::IconvCodePages codePages;
  tarn::MarkupDocument doc;
  if (!doc.ReadTextBytes(tarn::ByteView(data, size), codePages)) return 0;
  const bool wellFormed = doc.Parse();
  TARN_CHECK(!wellFormed || !doc.HasError());
  CheckIndex(doc);

  const tarn::LanguageTable table = tarn::LanguageTableFromDocument(doc);
  for (std::size_t i = 0; i < tarn::kLanguageKeyCount; i += 17) {
    const std::string_view key = tarn::kLanguageKeys[i];
    TARN_CHECK(tarn::LookupText(doc, u"config", std::u16string(key.begin(), key.end())) == table.Text(i));
  }

  // Walk the whole tree with the navigation operations.
  doc.ResetPosition();
  int steps = 0;
  while (doc.FindChild(u"config") && ++steps < 1000) doc.EnterChild();
  doc.ResetPosition();
  while (doc.FindSibling() && ++steps < 2000) {
    while (doc.FindChild(u"str_ok") && ++steps < 3000) (void)doc.ChildData();
  }
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::Markup)
