/*
 * Turns a file's bytes into the document's UTF-16 text and sets the file flags and reading notes;
 * parsing happens later. ReadTextFile reads the stream in growing chunks and hands the bytes to
 * ReadTextBytes, which calls DecodeFile. A byte-order mark decides first; then comes an encoding
 * declared in an XML declaration or HTML meta tag within the first 1024 bytes, then a leading '<'
 * or a loose UTF-8 check, then the ANSI code page. The notes record the encoding, lengths and
 * removed nulls, and on success become the diagnostic until Parse appends to them.
 */
#include "core/i18n/markup_document.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/i18n/char_references.h"
#include "core/i18n/encoding_names.h"
#include "core/i18n/markup_text.h"
#include "core/i18n/markup_tokens.h"
#include "core/util/text.h"

// Reading a file of unknown encoding into the document's text: its byte-order mark, the encoding it
// declares, a guess at UTF-8, then the code page that decodes it. The element index is built apart, over
// whatever text this gives.

namespace tarn {

namespace {

// Offsets are 32-bit: a text must stay below 2^31 characters.
constexpr std::size_t kMaxFileBytes = std::size_t(std::numeric_limits<std::int32_t>::max()) - 1;
constexpr std::size_t kEncodingProbeBytes = 1024;

// The words Windows uses for these failures.
std::u16string SystemMessage(FileError error) {
  switch (error) {
    case FileError::NotFound: return u"The system cannot find the file specified.";
    case FileError::PathNotFound: return u"The system cannot find the path specified.";
    case FileError::AccessDenied: return u"Access is denied.";
    default: return u"The system cannot read from the specified device.";
  }
}

// --- Encoding detection ------------------------------------------------------------------------------

// The value of one attribute inside a tag, between `from` (after the name) and `to`.
std::optional<std::u16string_view> AttributeValue(std::u16string_view text, std::size_t from, std::size_t to,
                                                  std::u16string_view wanted) {
  // Scans name[=value] pairs. A value may be quoted with either quote mark, ending at the same
  // mark or at `to`, or it may be bare up to white space or '>'. An attribute without '=' has the
  // empty value. A character that cannot start a name is skipped, and names are compared without
  // regard to case.
  std::size_t i = from;
  auto skipWhite = [&] {
    while (i < to && markup::IsWhite(text[i])) ++i;
  };
  while (i < to) {
    skipWhite();
    if (i >= to) break;
    const std::size_t nameStart = i;
    while (i < to && !markup::IsWhite(text[i]) && text[i] != u'=' && text[i] != u'>' && text[i] != u'/' &&
           text[i] != u'?' && text[i] != u'"' && text[i] != u'\'')
      ++i;
    if (i == nameStart) {
      ++i;
      continue;
    }
    const std::u16string_view name = text.substr(nameStart, i - nameStart);
    skipWhite();
    std::u16string_view value;
    if (i < to && text[i] == u'=') {
      ++i;
      skipWhite();
      if (i < to && (text[i] == u'"' || text[i] == u'\'')) {
        const char16_t quote = text[i];
        std::size_t close = i + 1;
        while (close < to && text[close] != quote) ++close;
        value = text.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < to && !markup::IsWhite(text[i]) && text[i] != u'>') ++i;
        value = text.substr(valueStart, i - valueStart);
      }
    }
    if (markup::EqualsIgnoringCase(name, wanted)) return value;
  }
  return std::nullopt;
}

// "text/html; charset=windows-1252" -> "windows-1252".
std::u16string_view CharsetOf(std::u16string_view content) {
  // Takes the first 'charset' that is followed, after optional white space, by '='; an occurrence
  // without '=' is passed over. The value ends at ';', white space or a quote.
  for (std::size_t i = 0; i + 7 <= content.size(); ++i) {
    if (!markup::EqualsIgnoringCase(content.substr(i, 7), u"charset")) continue;
    std::size_t k = i + 7;
    while (k < content.size() && markup::IsWhite(content[k])) ++k;
    if (k >= content.size() || content[k] != u'=') continue;
    ++k;
    while (k < content.size() && markup::IsWhite(content[k])) ++k;
    const std::size_t start = k;
    while (k < content.size() && content[k] != u';' && !markup::IsWhite(content[k]) && content[k] != u'"' &&
           content[k] != u'\'')
      ++k;
    return content.substr(start, k - start);
  }
  return {};
}

// The encoding a file names in its XML declaration or its HTML meta tag, from its first bytes.
std::u16string DeclaredEncoding(ByteView head) {
  // The probe bytes are read as UTF-8 only to find the declaration, whose names are ASCII.
  const std::u16string text = FromUtf8(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
  const std::u16string_view view = text;
  bool html = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const MarkupToken token = NextMarkupToken(text.data(), text.size(), pos);
    const std::size_t nameStart = token.start + (token.kind == MarkupTokenKind::EndTag ||
                                                         token.kind == MarkupTokenKind::ProcessingInstruction
                                                     ? 2
                                                     : 1);
    const auto name = [&] { return view.substr(nameStart, token.nameEnd - nameStart); };
    // The scan gives no name if the tokenizer reports an error, at the first element that is
    // neither html nor inside an html element, or at '</head>'.
    switch (token.kind) {
      case MarkupTokenKind::Error:
        return {};
      case MarkupTokenKind::ProcessingInstruction:
        // Only an XML declaration at the very first character counts; `end - 2` leaves out the
        // closing '?>'.
        if (token.start == 0 && markup::EqualsIgnoringCase(name(), u"xml")) {
          const auto value = AttributeValue(view, token.nameEnd, token.end - 2, u"encoding");
          return value ? std::u16string(*value) : std::u16string();
        }
        break;
      case MarkupTokenKind::StartTag:
      case MarkupTokenKind::EmptyElementTag:
        if (markup::EqualsIgnoringCase(name(), u"html")) {
          html = true;
        } else if (!html) {
          return {};
        } else if (markup::EqualsIgnoringCase(name(), u"meta")) {
          const auto equiv = AttributeValue(view, token.nameEnd, token.end - 1, u"http-equiv");
          const auto content = AttributeValue(view, token.nameEnd, token.end - 1, u"content");
          if (equiv && content && markup::EqualsIgnoringCase(*equiv, u"Content-Type")) {
            const std::u16string_view charset = CharsetOf(*content);
            if (!charset.empty()) return std::u16string(charset);
          }
        }
        break;
      case MarkupTokenKind::EndTag:
        if (markup::EqualsIgnoringCase(name(), u"head")) return {};
        break;
      default:
        break;
    }
    pos = token.end;
  }
  return {};
}

// A loose UTF-8 test: a lead byte's bits 5, 4 and 3 give the count of following bytes, and every
// following byte must have its top bit set and lie inside the buffer.
bool LooksLikeUtf8(ByteView bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t more;
    if (!(b & 0x20)) more = 1;
    else if (!(b & 0x10)) more = 2;
    else if (!(b & 0x08)) more = 3;
    else return false;
    if (n - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if (!(bytes[i + k] & 0x80)) return false;
    i += more + 1;
  }
  return true;
}

// 4-byte little-endian units; a value that is no character, and a short tail, become U+FFFD.
std::u16string Utf32ToUtf16(ByteView bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 4 + 1);
  std::size_t i = 0;
  for (; bytes.size() - i >= 4; i += 4) {
    char32_t c = ReadU32(bytes, i);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    AppendCodePoint(text, c);
  }
  if (i < bytes.size()) text.push_back(u'\xFFFD');
  return text;
}

struct DecodedFile {
  std::u16string text;
  std::uint32_t flags = 0;
  std::u16string notes;
};

void AddNote(std::u16string& notes, std::u16string_view note) {
  if (!notes.empty()) notes.push_back(u' ');
  notes.append(note);
}

// A byte-order mark takes priority and is skipped. Without one, a declared encoding names the
// encoding before any bytes are decoded, and a file starting with '<' is taken as UTF-8.
bool DecodeFile(ByteView bytes, CodePagePort& codePages, DecodedFile& out) {
  std::u16string name;
  bool sixteenBit = false;
  std::size_t skip = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    name = u"UTF-8", out.flags = MarkupDocument::kUtf8BomFile, skip = 3;
  } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    name = u"UTF-16LE", out.flags = MarkupDocument::kUtf16LeFile, skip = 2, sixteenBit = true;
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    name = u"UTF-16BE", out.flags = MarkupDocument::kUtf16BeFile, skip = 2, sixteenBit = true;
  } else {
    name = DeclaredEncoding(bytes.first(std::min(bytes.size(), kEncodingProbeBytes)));
    if (name.empty() && !bytes.empty() && bytes[0] == '<') name = u"UTF-8";
  }
  const ByteView rest = bytes.subspan(skip);
  std::u16string& notes = out.notes;
  // An empty file, or one holding only a byte-order mark, succeeds with an empty text.
  if (rest.empty()) {
    AddNote(notes, name.empty() ? u"ANSI" : name);
    AddNote(notes, u"0 length");
    return true;
  }

  // UTF-16 is assembled unit by unit in the mark's byte order; zero units are dropped and an odd
  // last byte is ignored.
  if (sixteenBit) {
    const bool bigEndian = out.flags == MarkupDocument::kUtf16BeFile;
    const std::size_t units = rest.size() / 2;
    out.text.resize(units);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < units; ++i) {
      const std::uint8_t a = rest[2 * i], b = rest[2 * i + 1];
      const char16_t unit = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
      if (unit != 0) out.text[kept++] = unit;
    }
    out.text.resize(kept);
    AddNote(notes, name);
    AddNote(notes, u"length " + markup::Decimal(units));
    if (kept != units) AddNote(notes, u"(" + markup::Decimal(units - kept) + u" nulls removed)");
    if (bigEndian) AddNote(notes, u"endian swap");
    return true;
  }

  Bytes filtered;
  filtered.reserve(rest.size());
  for (std::uint8_t b : rest)
    if (b != 0) filtered.push_back(b);
  const bool namedBeforeReading = !name.empty();
  // The UTF-8 check runs only when nothing has named the encoding yet; a file it rejects keeps an
  // empty name. Zero bytes were already removed, and the notes give how many.
  if (!namedBeforeReading && LooksLikeUtf8(filtered)) name = u"UTF-8";
  AddNote(notes, namedBeforeReading || !name.empty() ? name : u"ANSI");
  AddNote(notes, u"length " + markup::Decimal(rest.size()));
  if (filtered.size() != rest.size()) AddNote(notes, u"(" + markup::Decimal(rest.size() - filtered.size()) + u" nulls removed)");
  if (!namedBeforeReading) AddNote(notes, u"(used UTF-8 detection)");

  // Names beginning with UTF-32 are decoded here. Any other name goes through its code page, an
  // unknown one falling back to the ANSI code page. A code page the port cannot supply fails the
  // whole read.
  if (name.starts_with(u"UTF-32")) {
    out.text = Utf32ToUtf16(filtered);
  } else {
    const std::uint32_t codePage = CodePageOfEncodingName(name).value_or(kAnsiCodePage);
    if (!codePages.ToUtf16(codePage, filtered, out.text)) {
      AddNote(notes, u"code page " + markup::Decimal(codePage) + u" is not available");
      return false;
    }
  }
  AddNote(notes, u"to " + markup::Decimal(out.text.size()) + u" wide chars");
  return true;
}

}  // namespace

// --- Reading into the document ----------------------------------------------------------------------

bool MarkupDocument::ReadTextFile(FilePort& files, std::u16string_view path, CodePagePort& codePages) {
  // Reads until a read returns no bytes. Chunks start at 1024 and grow to the size held so far,
  // capped at 16 MiB. For a 10000-byte file the reads ask for 1024, 1024, 2048, 4096, 8192 and
  // then 10000 bytes, and the last one returns none.
  FileError error = FileError::None;
  const auto stream = files.OpenForReading(path, error);
  if (!stream) {
    diagnostic_ = SystemMessage(error);
    return false;
  }
  Bytes bytes;
  std::size_t chunk = kEncodingProbeBytes;
  for (;;) {
    const std::size_t had = bytes.size();
    // The limit is checked before each read, and each chunk is clipped to it, so a file that
    // reaches the limit fails rather than being cut short.
    if (had >= kMaxFileBytes) {
      diagnostic_ = u"The file is too large.";
      return false;
    }
    bytes.resize(had + std::min(chunk, kMaxFileBytes - had));
    std::size_t got = 0;
    if (!stream->Read(std::span(bytes).subspan(had), got)) {
      diagnostic_ = SystemMessage(FileError::Other);
      return false;
    }
    bytes.resize(had + got);
    if (got == 0) break;
    chunk = std::min<std::size_t>(std::max(chunk, bytes.size()), 16u << 20);
  }
  return ReadTextBytes(bytes, codePages);
}

bool MarkupDocument::ReadTextBytes(ByteView bytes, CodePagePort& codePages) {
  if (bytes.size() > kMaxFileBytes) {
    diagnostic_ = u"The file is too large.";
    return false;
  }
  DecodedFile decoded;
  // On a decoding failure the document's text, flags and notes stay as they were; only the
  // diagnostic changes.
  if (!DecodeFile(bytes, codePages, decoded)) {
    diagnostic_ = decoded.notes;
    return false;
  }
  // The decoded text is checked as well, so every offset fits the 32-bit fields of ElementRecord.
  if (decoded.text.size() > kMaxFileBytes) {
    diagnostic_ = u"The file is too large.";
    return false;
  }
  text_ = std::move(decoded.text);
  readingNotes_ = decoded.notes;
  diagnostic_ = decoded.notes;
  // Only the ignore-case choice survives from the earlier flags; the encoding bits come from the
  // new file.
  flags_ = (flags_ & kIgnoreCase) | kOpenForReading | decoded.flags;
  return true;
}

// Text set this way has no reading notes, so the next Parse leaves only its own message in the
// diagnostic.
void MarkupDocument::SetText(std::u16string text) {
  text_ = std::move(text);
  readingNotes_.clear();
  diagnostic_.clear();
}

}  // namespace tarn
