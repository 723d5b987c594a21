/*
 * Splits a command line into words, grouping by quotes, and keeps only words that start with "/"
 * or "-". It turns tray, restart, page and profile into StartOptions. RestartSwitches writes those
 * fields back in a form ParseStartOptions accepts, and DecideSecondStart picks what a start does
 * while a copy already runs. Any word that is unknown, malformed or out of range is skipped,
 * leaving its field at the default.
 */
#include "core/app/start_options.h"

#include <optional>
#include <string>

#include "core/device/device_presence.h"

namespace tarn {

namespace {

// With equal sizes, a containment test can only match the whole string, so "Tray" equals "tray"
// but "trays" does not.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && ContainsIgnoringCase(a, b);
}

// Decimal digits only, at most nine of them.
std::optional<std::uint32_t> Number(std::u16string_view text) {
  // Nine digits at most keeps the value below 1,000,000,000, well under the uint32 limit, so the
  // loop cannot overflow; an empty text is no number.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + std::uint32_t(c - u'0');
  }
  return value;
}

}  // namespace

StartOptions ParseStartOptions(std::u16string_view commandLine) {
  StartOptions options;
  std::size_t i = 0;
  while (i < commandLine.size()) {
    while (i < commandLine.size() && (commandLine[i] == u' ' || commandLine[i] == u'\t')) ++i;
    std::u16string word;
    bool quoted = false;
    // A quote flips the quoted state and is dropped from the word, so "/tray" and /"tray" give the
    // same word; a blank ends a word only outside quotes.
    for (; i < commandLine.size(); ++i) {
      const char16_t c = commandLine[i];
      if (c == u'"') {
        quoted = !quoted;
      } else if (!quoted && (c == u' ' || c == u'\t')) {
        break;
      } else {
        word += c;
      }
    }
    // A bare "/" or "-", or a word without a switch sign, names nothing and is ignored.
    if (word.size() < 2 || (word[0] != u'/' && word[0] != u'-')) continue;
    const std::u16string_view body = std::u16string_view(word).substr(1);
    const std::size_t equals = body.find(u'=');
    const std::u16string_view name = body.substr(0, equals);
    // Without "=" only "tray" is known; a valueless "/page" is ignored.
    if (equals == std::u16string_view::npos) {
      if (EqualsIgnoringCase(name, u"tray")) options.tray = true;
      continue;
    }
    // A value that is not all digits, such as "/page=x" or "/page=", drops the whole switch.
    const std::optional<std::uint32_t> value = Number(body.substr(equals + 1));
    if (!value) continue;
    // A later valid occurrence overwrites an earlier one; out-of-range values such as "/page=5"
    // leave the field as it was.
    if (EqualsIgnoringCase(name, u"restart") && *value != 0) options.restartAfter = *value;
    if (EqualsIgnoringCase(name, u"page") && *value >= 1 && *value <= 4) options.page = int(*value);
    if (EqualsIgnoringCase(name, u"profile") && *value >= 1 && *value <= 5) options.profile = int(*value);
  }
  return options;
}

// Restart, page and profile are always written, even as 0; reading back "/restart=0 /page=0" keeps
// 0 because those values fail the range checks, so the options survive the round trip.
std::u16string RestartSwitches(const StartOptions& options) {
  auto number = [](std::uint32_t n) {
    // to_string yields only ASCII digits, so widening each char to char16_t is exact.
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  };
  return u"/restart=" + number(options.restartAfter) + u" /page=" + number(std::uint32_t(options.page)) +
         u" /profile=" + number(std::uint32_t(options.profile)) + (options.tray ? u" /tray" : u"");
}

SecondStart DecideSecondStart(const StartOptions& options, bool firstInThisSession) {
  // A logon in a second session finds the first user's copy: a box at every logon would be noise.
  if (options.tray) return SecondStart::EndQuietly;
  return firstInThisSession ? SecondStart::WakeFirst : SecondStart::TellOtherUser;
}

}  // namespace tarn
