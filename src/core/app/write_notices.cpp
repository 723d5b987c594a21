/*
 * Maps each write failure to its language text, falling back to built-in English when the language
 * file lacks the key, and shows it. Every failure of an asked-for write gets a box. A failure of a
 * program-made write is passed once to the tell callback, until a write reaches the mouse again.
 */
#include "core/app/write_notices.h"

#include "core/i18n/language_table.h"
#include "core/platform/dialogs_port.h"

namespace tarn {

namespace {

struct FailureText {
  WriteFailure failure;
  std::string_view key;
  std::u16string_view english;
};

// Keys added after the first language files: the program has its own English text for a file without them.
constexpr FailureText kFailureTexts[] = {
    {WriteFailure::MouseAbsent, "str_write_absent",
     u"The mouse is not connected: the settings were not written. Your "
     u"changes stay here; connect it and press Apply."},
    {WriteFailure::DriverUnavailable, "str_write_no_driver",
     u"The mouse's driver is not available: reinstall the program. "
     u"Your changes are kept and written once the driver opens."},
    {WriteFailure::Refused, "str_write_refused",
     u"The mouse did not take the settings. Nothing was saved; your "
     u"changes stay here. Press Apply to try again."},
    {WriteFailure::Busy, "str_write_busy",
     u"Another program was writing the mouse's settings: yours were not "
     u"written. Your changes stay here; press Apply to try again."},
};

}  // namespace

std::u16string WriteFailureText(const LanguageTable& language, WriteFailure failure) {
  for (const FailureText& text : kFailureTexts)
    if (text.failure == failure) return std::u16string(language.TextOr(text.key, text.english));
  // None, and any failure without an entry, gives an empty text.
  return {};
}

void WriteNotices::Asked(const WriteResult& result) {
  if (result.Written()) {
    // A success rearms the once-only notice for program-made writes.
    told_ = false;
    return;
  }
  dialogs_.ShowInfoBox(WriteFailureText(language_, result.failure), InfoBoxMode::OkOnly);
}

void WriteNotices::Unasked(const WriteResult& result) {
  if (result.Written()) {
    told_ = false;
    return;
  }
  // An absent mouse neither tells nor sets told_, so a later driver or refusal failure is still
  // told.
  if (result.failure == WriteFailure::MouseAbsent || told_) return;
  told_ = true;
  // told_ is set even without a callback, so the failure still counts as told.
  if (tellUnasked_) tellUnasked_(WriteFailureText(language_, result.failure));
}

}  // namespace tarn
