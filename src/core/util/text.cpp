/*
 * Converts between UTF-16 and UTF-8, putting U+FFFD in place of each malformed unit or sequence.
 * It also compares file names by passing each UTF-16 unit through a small upper-case table.
 */
#include "core/util/text.h"

#include <cstdint>

namespace tarn {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(char16_t(cp));
  } else {
    cp -= 0x10000;
    // Example: U+1F600 less 0x10000 is 0xF600; its top 10 bits, 0x3D, give 0xD83D and its low 10
    // bits, 0x200, give 0xDE00.
    out.push_back(char16_t(0xD800 + (cp >> 10)));
    out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high surrogate followed by a low one makes one code point; a lone surrogate of either
      // kind falls to the U+FFFD branch below.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = std::uint8_t(text[i]);
    // extra is the number of continuation bytes the lead byte announces; -1 marks a stray
    // continuation byte or a lead byte of 0xF8 or above.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence that runs past the end of the text becomes one U+FFFD for its lead byte, and the
    // bytes after it are read afresh.
    if (extra < 0 || i + std::size_t(extra) >= text.size()) {
      AppendUtf16(out, 0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = std::uint8_t(text[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below kMin[1]), values past U+10FFFF and encoded
    // surrogates.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      AppendUtf16(out, 0xFFFD);
      // Only the lead byte is consumed, so a bad continuation byte is read again as the start of
      // the next character.
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

namespace {

// Windows compares file names by their upper-case forms, one UTF-16 unit at a time.
char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
  if (c < 0x80) return c;
  // Latin-1 small letters sit 0x20 above their capitals; U+00F7 is the division sign, which has no
  // case.
  if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) return char16_t(c - 0x20);
  if (c == 0x00FF) return 0x0178;
  // Latin Extended-A pairs its capitals and small letters: even/odd from U+0100, odd/even in two stretches.
  // The dotted and dotless I (U+0130, U+0131) are no pair: each stays itself.
  if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137)) return char16_t(c & ~1u);
  if (c >= 0x0139 && c <= 0x0148) return (c & 1) ? c : char16_t(c - 1);
  if (c >= 0x014A && c <= 0x0177) return char16_t(c & ~1u);
  if (c == 0x017A || c == 0x017C || c == 0x017E) return char16_t(c - 1);
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return char16_t(c - 0x20);
  if (c >= 0x0430 && c <= 0x044F) return char16_t(c - 0x20);
  // Cyrillic U+0450 to U+045F map 0x50 lower, to the capitals U+0400 to U+040F.
  if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 0x50);
  return c;
}

}  // namespace

bool SameFileName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace tarn
