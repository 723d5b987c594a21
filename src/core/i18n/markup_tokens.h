#pragma once
// Cutting markup text into tokens. Shared by the document index, element data and the encoding scan;
// kept inline because building the index of a large file spends its time here.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarn {

enum class MarkupTokenKind : std::uint8_t {
  StartTag,
  EmptyElementTag,
  EndTag,
  Comment,
  CDataSection,
  ProcessingInstruction,
  Doctype,
  Declaration,  // <!ELEMENT, <!ATTLIST, <!NOTATION, <!ENTITY
  WhiteSpace,
  Text,
  Error,
};

// What went wrong in an error token; each names the words of its message.
enum class MarkupTokenError : std::uint8_t {
  None,
  BadNameCharacter,    // "<" and a character that starts no name
  BadBangTag,          // "<!" and an unknown character
  BadCommentTag,       // "<!-" without the second "-"
  BadCDataTag,         // "<![" without "C"
  UnterminatedElementTag,
  UnterminatedEndTag,
  UnterminatedCData,
  UnterminatedProcessingInstruction,
  UnterminatedComment,
  UnterminatedDoctype,
  UnterminatedTag,
};

struct MarkupToken {
  MarkupTokenKind kind;
  MarkupTokenError error;
  std::size_t start;    // offset of the first character
  std::size_t end;      // offset after the last character
  std::size_t nameEnd;  // tags and processing instructions: end of the name that starts after "<", "</" or "<?"
};

#if defined(__GNUC__)
#define TARN_MARKUP_INLINE inline __attribute__((always_inline))
#else
#define TARN_MARKUP_INLINE inline
#endif

namespace markup {

inline bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Characters that may follow "<" in a start tag: none of 0x00-0x40 and 0x5B-0x60 except ':' and '_'.
inline bool StartsName(char16_t c) {
  if (c <= 0x40) return c == u':';
  if (c >= 0x5B && c <= 0x60) return c == u'_';
  return true;
}

// Character classes of ASCII for the scanning loops: bit 1 ends a name, bit 2 stops a start tag's scan.
struct AsciiClasses {
  unsigned char bits[128] = {};
  constexpr AsciiClasses() {
    for (char c : {' ', '\t', '\n', '\r', '<', '>', '=', '\\', '/', '?', '!', '"', '\'', ';'}) bits[int(c)] |= 1;
    for (char c : {' ', '\t', '\n', '\r', '>', '=', '"', '\''}) bits[int(c)] |= 2;
  }
};
inline constexpr AsciiClasses kAsciiClasses;

inline bool EndsName(char16_t c) { return c < 128 && (kAsciiClasses.bits[c] & 1); }

inline std::size_t NameEnd(const char16_t* text, std::size_t length, std::size_t from) {
  while (from < length && !EndsName(text[from])) ++from;
  return from;
}

// Offset of `c` at or after `from`, or `length`. Short runs (names, values, text between tags) go one
// character at a time: the processor predicts where such a loop ends and runs ahead, where a vector step
// waits for its load. Long runs, as paragraphs of text, then go eight at a time.
inline std::size_t Find(const char16_t* text, std::size_t length, std::size_t from, char16_t c) {
  for (const std::size_t shortEnd = std::min(length, from + 16); from < shortEnd; ++from)
    if (text[from] == c) return from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
  for (; from + 8 <= length; from += 8) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, needle)));
    if (mask != 0) return from + std::size_t(__builtin_ctz(mask) >> 1);
  }
#endif
  while (from < length && text[from] != c) ++from;
  return from;
}

// Offset of `pattern` (3 characters or fewer) at or after `from`, or `length`.
inline std::size_t FindSequence(const char16_t* text, std::size_t length, std::size_t from,
                                std::u16string_view pattern) {
  const std::size_t n = pattern.size();
  while (length - from >= n) {
    from = Find(text, length - n + 1, from, pattern[0]);
    if (length - from < n) break;
    std::size_t k = 1;
    while (k < n && text[from + k] == pattern[k]) ++k;
    if (k == n) return from;
    ++from;
  }
  return length;
}

// The first '>' outside quotes, from `from`, or `length`.
inline std::size_t FindCloseOutsideQuotes(const char16_t* text, std::size_t length, std::size_t from) {
  char16_t quote = 0;
  for (; from < length; ++from) {
    const char16_t c = text[from];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return from;
    }
  }
  return length;
}

inline MarkupToken Unterminated(std::size_t start, std::size_t length, MarkupTokenError error) {
  return {MarkupTokenKind::Error, error, start, length, start};
}

// An incorrect tag ends at the next '>' (or the end of the text).
inline MarkupToken Incorrect(const char16_t* text, std::size_t length, std::size_t start,
                             MarkupTokenError error) {
  const std::size_t close = Find(text, length, start + 1, u'>');
  return {MarkupTokenKind::Error, error, start, close < length ? close + 1 : length, start};
}

// Characters a start tag's scan stops at; everything else is skipped in a tight loop.
inline bool StopsTagScan(char16_t c) { return c < 128 && (kAsciiClasses.bits[c] & 2); }

TARN_MARKUP_INLINE MarkupToken StartTag(const char16_t* text, std::size_t length, std::size_t start) {
  const std::size_t nameEnd = NameEnd(text, length, start + 1);
  std::size_t closingQuote = 0;  // offset just after the last closing quote of a value
  bool afterEquals = false;
  for (std::size_t i = nameEnd; i < length; ++i) {
    const char16_t c = text[i];
    if (!StopsTagScan(c)) {
      afterEquals = false;
      continue;
    }
    if (c == u'>') {
      const bool empty = i > nameEnd && text[i - 1] == u'/' &&
                         (i - 1 == nameEnd || IsWhite(text[i - 2]) || i - 1 == closingQuote);
      return {empty ? MarkupTokenKind::EmptyElementTag : MarkupTokenKind::StartTag, MarkupTokenError::None,
              start, i + 1, nameEnd};
    }
    if (c == u'=') {
      afterEquals = true;
    } else if (c == u'"' || c == u'\'') {
      if (!afterEquals) continue;
      const std::size_t close = Find(text, length, i + 1, c);
      if (close == length) break;
      i = close;
      closingQuote = close + 1;
      afterEquals = false;
    }
  }
  return Unterminated(start, length, MarkupTokenError::UnterminatedElementTag);
}

inline MarkupToken Doctype(const char16_t* text, std::size_t length, std::size_t start) {
  // Declarations of an internal subset ("<!ENTITY x '>'>") and quoted literals belong to the doctype.
  bool inDeclaration = false;
  char16_t quote = 0;
  for (std::size_t i = start + 3; i < length; ++i) {
    const char16_t c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'<' && i + 1 < length && text[i + 1] == u'!') {
      if (i + 3 < length && text[i + 2] == u'-' && text[i + 3] == u'-') {
        const std::size_t close = FindSequence(text, length, i + 4, u"-->");
        if (close == length) break;
        i = close + 2;
      } else {
        inDeclaration = true;
      }
    } else if (c == u'>') {
      if (!inDeclaration) return {MarkupTokenKind::Doctype, MarkupTokenError::None, start, i + 1, start};
      inDeclaration = false;
    }
  }
  return Unterminated(start, length, MarkupTokenError::UnterminatedDoctype);
}

inline MarkupToken Bang(const char16_t* text, std::size_t length, std::size_t start) {
  if (start + 2 >= length) return Unterminated(start, length, MarkupTokenError::UnterminatedTag);
  switch (text[start + 2]) {
    case u'-': {
      if (start + 3 >= length) return Unterminated(start, length, MarkupTokenError::UnterminatedComment);
      if (text[start + 3] != u'-') return Incorrect(text, length, start, MarkupTokenError::BadCommentTag);
      const std::size_t close = FindSequence(text, length, start + 4, u"-->");
      if (close == length) return Unterminated(start, length, MarkupTokenError::UnterminatedComment);
      return {MarkupTokenKind::Comment, MarkupTokenError::None, start, close + 3, start};
    }
    case u'[': {
      if (start + 3 >= length) return Unterminated(start, length, MarkupTokenError::UnterminatedTag);
      if (text[start + 3] != u'C') return Incorrect(text, length, start, MarkupTokenError::BadCDataTag);
      const std::size_t close = FindSequence(text, length, start + 3, u"]]>");
      if (close == length) return Unterminated(start, length, MarkupTokenError::UnterminatedCData);
      return {MarkupTokenKind::CDataSection, MarkupTokenError::None, start, close + 3, start};
    }
    case u'D':
      return Doctype(text, length, start);
    case u'E': case u'A': case u'N': {
      const std::size_t close = FindCloseOutsideQuotes(text, length, start + 2);
      if (close == length) return Unterminated(start, length, MarkupTokenError::UnterminatedTag);
      return {MarkupTokenKind::Declaration, MarkupTokenError::None, start, close + 1, start};
    }
    default:
      return Incorrect(text, length, start, MarkupTokenError::BadBangTag);
  }
}

}  // namespace markup

// The token that starts at `start` (< length).
TARN_MARKUP_INLINE MarkupToken NextMarkupToken(const char16_t* text, std::size_t length, std::size_t start) {
  using namespace markup;
  if (text[start] != u'<') {
    std::size_t i = start;
    while (i < length && IsWhite(text[i])) ++i;
    if (i == length || text[i] == u'<') return {MarkupTokenKind::WhiteSpace, MarkupTokenError::None, start, i, start};
    return {MarkupTokenKind::Text, MarkupTokenError::None, start, Find(text, length, i, u'<'), start};
  }
  if (start + 1 >= length) return Unterminated(start, length, MarkupTokenError::UnterminatedTag);
  const char16_t next = text[start + 1];
  if (next == u'/') {
    const std::size_t nameEnd = NameEnd(text, length, start + 2);
    const std::size_t close = Find(text, length, nameEnd, u'>');
    if (close == length) return Unterminated(start, length, MarkupTokenError::UnterminatedEndTag);
    return {MarkupTokenKind::EndTag, MarkupTokenError::None, start, close + 1, nameEnd};
  }
  if (next == u'?') {
    const std::size_t nameEnd = NameEnd(text, length, start + 2);
    const std::size_t close = FindSequence(text, length, start + 2, u"?>");
    if (close == length)
      return Unterminated(start, length, MarkupTokenError::UnterminatedProcessingInstruction);
    return {MarkupTokenKind::ProcessingInstruction, MarkupTokenError::None, start, close + 2,
            std::min(nameEnd, close)};
  }
  if (next == u'!') return Bang(text, length, start);
  if (StartsName(next)) return StartTag(text, length, start);
  return Incorrect(text, length, start, MarkupTokenError::BadNameCharacter);
}

// "Incorrect tag name character at offset 12", "Comment at offset 3 unterminated".
std::u16string MarkupTokenMessage(MarkupTokenError error, std::size_t offset);

}  // namespace tarn
