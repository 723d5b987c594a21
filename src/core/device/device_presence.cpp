/*
 * Finds the mouse by matching a fragment, ignoring ASCII case, against the first hardware id of
 * each present device.
 */
#include "core/device/device_presence.h"

#include <algorithm>

namespace tarn {

namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

}  // namespace

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view fragment) {
  const auto found = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                                 [](char16_t a, char16_t b) { return Upper(a) == Upper(b); });
  // With an empty fragment std::search returns text.begin(), which equals end for empty text,
  // hence the extra test.
  return found != text.end() || fragment.empty();
}

bool IsMousePresent(PresencePort& presence, std::u16string_view fragment) {
  const auto ids = presence.FirstHardwareIds();
  return std::any_of(ids.begin(), ids.end(),
                     [&](const std::u16string& id) { return ContainsIgnoringCase(id, fragment); });
}

// An odd last byte is dropped: 7 bytes give 3 units.
std::u16string FirstStringOfList(ByteView bytes) { return ReadTextField(bytes, 0, bytes.size() / 2); }

}  // namespace tarn
