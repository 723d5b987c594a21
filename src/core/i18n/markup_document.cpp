/*
 * Builds a flat index of elements over the decoded text in one pass and answers navigation and
 * data questions from it. Parse jumps from '<' to '<' and appends one ElementRecord per start or
 * empty-element tag into segmented storage, linking parent, first child and next sibling. Record 0
 * stands for the whole document and carries the error mark. Errors never stop the scan: unmatched
 * or unended elements are closed where the scan is, and only the first message joins the reading
 * notes in the diagnostic. Navigation keeps parent, current and child positions that FindSibling,
 * FindChild and EnterChild move.
 */
#include "core/i18n/markup_document.h"

#include <algorithm>
#include <cstring>

#include "core/i18n/char_references.h"
#include "core/i18n/markup_text.h"
#include "core/i18n/markup_tokens.h"

// The element index over the document's text, and the navigation and element data the language loader
// asks for. The text comes from reading a file (markup_read.cpp) or from SetText.

namespace tarn {

namespace {

// Bits kept in ElementRecord::marks: first child of its parent, element closed without its own end
// tag, and, on record 0 only, a document with an error.
constexpr std::uint32_t kFirstChildMark = 0x80000000u;
constexpr std::uint32_t kNotEndedMark = 0x40000000u;
constexpr std::uint32_t kDocumentErrorMark = 0x20000000u;

}  // namespace

// Builds the first-error text for a token error with the offset in decimal; None gives the empty
// text.
std::u16string MarkupTokenMessage(MarkupTokenError error, std::size_t offset) {
  const std::u16string at = u" at offset " + markup::Decimal(offset);
  switch (error) {
    case MarkupTokenError::BadNameCharacter: return u"Incorrect tag name character" + at;
    case MarkupTokenError::BadBangTag: return u"Incorrect ! tag" + at;
    case MarkupTokenError::BadCommentTag: return u"Incorrect comment tag" + at;
    case MarkupTokenError::BadCDataTag: return u"Incorrect tag" + at;
    case MarkupTokenError::UnterminatedElementTag: return u"Element tag" + at + u" unterminated";
    case MarkupTokenError::UnterminatedEndTag: return u"Element end tag" + at + u" unterminated";
    case MarkupTokenError::UnterminatedCData: return u"CDATA Section" + at + u" unterminated";
    case MarkupTokenError::UnterminatedProcessingInstruction:
      return u"Processing instruction" + at + u" unterminated";
    case MarkupTokenError::UnterminatedComment: return u"Comment" + at + u" unterminated";
    case MarkupTokenError::UnterminatedDoctype: return u"Doctype" + at + u" unterminated";
    case MarkupTokenError::UnterminatedTag: return u"tag" + at + u" unterminated";
    case MarkupTokenError::None: break;
  }
  return {};
}

// --- The document ------------------------------------------------------------------------------------

MarkupDocument::MarkupDocument() { Parse(); }

bool MarkupDocument::HasError() const { return (Record(0).marks & kDocumentErrorMark) != 0; }

// Grows storage to at least `records` without moving later segments. Only the first segment is
// reallocated and copied, up to kSegmentRecords; beyond that, whole segments are appended.
// Example: Reserve(100000) makes the first segment 65536 records and adds one more, so the
// capacity becomes 131072.
void MarkupDocument::Reserve(std::uint32_t records) {
  if (records <= capacity_) return;
  // The first segment starts small and grows to a whole one; later segments are allocated whole.
  const std::uint32_t firstSize = std::min(records, kSegmentRecords);
  if (firstSegmentSize_ < firstSize) {
    auto grown = std::make_unique_for_overwrite<ElementRecord[]>(firstSize);
    if (!segments_.empty()) std::copy_n(segments_[0].get(), std::min(used_, firstSegmentSize_), grown.get());
    if (segments_.empty()) segments_.push_back(std::move(grown));
    else segments_[0] = std::move(grown);
    firstSegmentSize_ = firstSize;
  }
  const std::size_t segmentsNeeded = (std::size_t(records) + kSegmentRecords - 1) / kSegmentRecords;
  while (segments_.size() < segmentsNeeded)
    segments_.push_back(std::make_unique_for_overwrite<ElementRecord[]>(kSegmentRecords));
  capacity_ = segments_.size() > 1 ? std::uint32_t(segments_.size() * kSegmentRecords) : firstSegmentSize_;
}

// Grows by half again when full, and by at least one, so a run of additions costs little on
// average; positions are handed out in order until the next Parse sets used_ back to 0.
MarkupPos MarkupDocument::AddRecord() {
  if (used_ == capacity_) {
    // 2^32 records would need a text far above the 2^31 characters a document may have.
    Reserve(std::max(used_ + used_ / 2, used_ + 1));
  }
  // The count doubles as the position: with segments of 65536 records, position n lies in segment
  // n >> 16. This holds because a second segment exists only once the first has its full size.
  return used_++;
}

bool MarkupDocument::Parse() {
  ResetPosition();
  nodeOffset_ = nodeLength_ = 0;
  used_ = 0;
  const std::size_t n = text_.size();
  // An initial guess of one record per 64 characters plus 8, so a small file rarely grows the
  // table; 6400 characters reserve 108 records.
  Reserve(std::uint32_t(n / 64 + 8));
  AddRecord();
  Rec(0) = ElementRecord{0, std::int32_t(n), 0, 0, 0, 0, 0, 0, 0, 0};

  const char16_t* const t = text_.data();
  const bool ignoreCase = (flags_ & kIgnoreCase) != 0;
  // Children are linked through the stack's last-child; a first child gets its back link to the last
  // child when its parent closes, which keeps the loop away from records it no longer needs. The
  // document sits at the bottom of the stack, so every element has an entry above it to link to.
  struct OpenElement {
    MarkupPos pos;
    std::uint32_t nameStart;
    std::uint32_t nameLength;
    MarkupPos firstChild;
    MarkupPos lastChild;
  };
  std::vector<OpenElement> stack(64);
  stack[0] = OpenElement{0, 0, 0, 0, 0};
  std::size_t depth = 0;  // elements open; stack[depth] is the innermost
  std::u16string message;
  bool haveMessage = false;
  bool error = false;
  auto name = [&](std::size_t start, std::size_t length) { return std::u16string_view(t + start, length); };
  auto sameName = [&](const OpenElement& open, std::size_t start, std::size_t length) {
    if (open.nameLength != length) return false;
    const char16_t* a = t + open.nameStart;
    const char16_t* b = t + start;
    if (!ignoreCase) {
      // Four characters at a time: most names fit in one or two steps.
      std::size_t i = 0;
      for (; i + 4 <= length; i += 4) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return false;
      }
      for (; i < length; ++i)
        if (a[i] != b[i]) return false;
      return true;
    }
    return markup::EqualsIgnoringCase(name(open.nameStart, length), name(start, length));
  };
  auto finishChildren = [&](const OpenElement& open) {
    if (open.firstChild != 0) Rec(open.firstChild).prevSibling = open.lastChild;
  };
  // Closes an element that is ended by another element's end tag or by the end of the text. Its
  // length reaches `at` and it has no end tag, so ElementData gives it no data. The document is
  // marked in error.
  auto closeNotEnded = [&](const OpenElement& open, std::size_t at) {
    ElementRecord& r = Rec(open.pos);
    r.length = std::int32_t(at - std::size_t(r.start));
    r.endTagLength = 0;
    r.marks |= kNotEndedMark;
    error = true;
  };
  // Pops the innermost element; its length runs to just past the '>', and the end tag's length is
  // that of the '</...>' text.
  auto closeEnded = [&](std::size_t tagStart, std::size_t tagEnd) {
    const OpenElement& open = stack[depth--];
    ElementRecord& r = Rec(open.pos);
    r.length = std::int32_t(tagEnd - std::size_t(r.start));
    r.endTagLength = std::int32_t(tagEnd - tagStart);
    finishChildren(open);
  };
  auto firstMessage = [&](auto&& make) {
    if (!haveMessage) message = make(), haveMessage = true;
  };

  std::size_t pos = 0;
  while (pos < n) {
    // Text and white space count for nothing here: straight on to the next '<'.
    if (t[pos] != u'<') {
      pos = markup::Find(t, n, pos + 1, u'<');
      continue;
    }
    const char16_t next = pos + 1 < n ? t[pos + 1] : u'\0';
    // Most end tags close the innermost element: its name is compared at once, without a name scan.
    if (next == u'/' && depth > 0) {
      const OpenElement& open = stack[depth];
      const std::size_t nameEnd = pos + 2 + open.nameLength;
      // The name must be followed by a character that ends a name, so '</ab>' is not taken to
      // close 'a'. Anything that fails here goes to the general tokenizer below.
      if (nameEnd < n && markup::EndsName(t[nameEnd]) && sameName(open, pos + 2, open.nameLength)) {
        // Space or other text may come between the name and '>'; only a '>' inside the text
        // completes this fast path.
        const std::size_t close = t[nameEnd] == u'>' ? nameEnd : markup::Find(t, n, nameEnd, u'>');
        if (close < n) {
          closeEnded(pos, close + 1);
          pos = close + 1;
          continue;
        }
      }
    }
    const MarkupToken token =
        markup::StartsName(next) ? markup::StartTag(t, n, pos) : NextMarkupToken(t, n, pos);
    switch (token.kind) {
      case MarkupTokenKind::StartTag:
      case MarkupTokenKind::EmptyElementTag: {
        const MarkupPos p = AddRecord();
        OpenElement& up = stack[depth];
        ElementRecord& r = Rec(p);
        const auto tagLength = std::int32_t(token.end - token.start);
        // The new record takes its start and tag length from the token, has no end tag yet, and
        // stores the current depth. Its parent is the innermost open element, and its prevSibling
        // is the parent's last child so far. Its length is the tag's own until a close sets it.
        r = ElementRecord{std::int32_t(token.start), tagLength, tagLength, 0, std::uint32_t(depth), 0,
                          up.pos, 0, 0, up.lastChild};
        // A first child is recorded on the parent's record at once and marked; each later one is
        // chained from the previous last child.
        if (up.lastChild == 0) {
          up.firstChild = p;
          Rec(up.pos).firstChild = p;
          r.marks = kFirstChildMark;
        } else {
          Rec(up.lastChild).nextSibling = p;
        }
        up.lastChild = p;
        // Only a start tag opens a level. The stack entry keeps the name's offset just after '<'
        // and its length, for matching end tags.
        if (token.kind == MarkupTokenKind::StartTag) {
          if (++depth == stack.size()) stack.resize(2 * depth);
          stack[depth] = {p, std::uint32_t(token.start + 1), std::uint32_t(token.nameEnd - token.start - 1), 0, 0};
        }
        break;
      }
      case MarkupTokenKind::EndTag: {
        const std::size_t nameStart = token.start + 2;
        const std::size_t nameLength = token.nameEnd - nameStart;
        std::size_t k = depth;
        while (k > 0 && !sameName(stack[k], nameStart, nameLength)) --k;
        if (k == 0) {
          error = true;
          firstMessage([&] {
            return u"No start tag for end tag '" + std::u16string(name(nameStart, nameLength)) + u"' at offset " +
                   markup::Decimal(token.start);
          });
          break;
        }
        // Elements opened inside the matched one are closed, as not ended, where this end tag
        // starts. For '<a><b></a>', b ends at the offset of '</a>' and a then closes normally. The
        // message names the innermost of them unless an earlier error was kept.
        for (; depth > k; --depth) {
          const OpenElement& open = stack[depth];
          closeNotEnded(open, token.start);
          finishChildren(open);
          firstMessage([&] {
            return u"End tag '" + std::u16string(name(nameStart, nameLength)) + u"' at offset " +
                   markup::Decimal(token.start) + u" does not match start tag '" +
                   std::u16string(name(open.nameStart, open.nameLength)) + u"' at offset " +
                   markup::Decimal(std::size_t(Record(open.pos).start));
          });
        }
        closeEnded(token.start, token.end);
        break;
      }
      case MarkupTokenKind::Error:
        error = true;
        firstMessage([&] { return MarkupTokenMessage(token.error, token.start); });
        break;
      default:
        break;
    }
    pos = token.end;
  }
  // Elements still open at the end of the text run to its end and are marked not ended.
  for (; depth > 0; --depth) {
    const OpenElement& open = stack[depth];
    closeNotEnded(open, n);
    finishChildren(open);
    firstMessage([&] {
      return u"Element '" + std::u16string(name(open.nameStart, open.nameLength)) + u"' at offset " +
             markup::Decimal(std::size_t(Record(open.pos).start)) + u" not ended";
    });
  }

  finishChildren(stack[0]);
  const MarkupPos root = Record(0).firstChild;
  // These structural messages replace any first-error message rather than add to it. They do not
  // set the error mark, but they make Parse return false.
  if (n == 0) message = u"Empty document";
  else if (root == 0) message = u"No root element";
  else if (Record(root).nextSibling != 0) message = u"Root element has sibling";
  diagnostic_ = readingNotes_;
  if (!diagnostic_.empty() && !message.empty()) diagnostic_.push_back(u' ');
  diagnostic_ += message;
  if (error) Rec(0).marks |= kDocumentErrorMark;
  return !error && root != 0 && Record(root).nextSibling == 0;
}

// --- Navigation --------------------------------------------------------------------------------------

void MarkupDocument::ResetPosition() {
  parentPos_ = currentPos_ = childPos_ = 0;
  nodeKind_ = 0;
}

std::u16string_view MarkupDocument::ElementName(MarkupPos pos) const {
  const ElementRecord& r = Record(pos);
  const std::size_t from = std::size_t(r.start) + 1;
  const std::size_t end = markup::NameEnd(text_.data(), std::size_t(r.start) + std::size_t(r.startTagLength), from);
  return std::u16string_view(text_).substr(from, end - from);
}

// Compares the element's name with the head of `name`. For example, element 'config' matches
// 'config', 'config attr=1' and 'config/x', but not 'configs' or 'conf'.
bool MarkupDocument::NameMatches(MarkupPos pos, std::u16string_view name) const {
  const std::u16string_view own = ElementName(pos);
  if (name.size() < own.size()) return false;
  const std::u16string_view head = name.substr(0, own.size());
  if (!((flags_ & kIgnoreCase) ? markup::EqualsIgnoringCase(own, head) : own == head)) return false;
  if (name.size() == own.size()) return true;
  // A name given with more after it ("config attr=1", "a/b") matches on its first part.
  switch (name[own.size()]) {
    case u' ': case u'=': case u'/': case u'[': case u']': return true;
    default: return false;
  }
}

bool MarkupDocument::NextSiblingMatching(MarkupPos parent, MarkupPos after, const std::u16string_view* name,
                                         MarkupPos& found) const {
  // With `after` 0 the search starts at the parent's first child, otherwise at the sibling after
  // `after`; a null `name` matches any element.
  for (MarkupPos p = after ? Record(after).nextSibling : Record(parent).firstChild; p != 0;
       p = Record(p).nextSibling) {
    if (!name || NameMatches(p, *name)) {
      found = p;
      return true;
    }
  }
  return false;
}

bool MarkupDocument::FindSibling() {
  MarkupPos found = 0;
  if (!NextSiblingMatching(parentPos_, currentPos_, nullptr, found)) return false;
  currentPos_ = found;
  childPos_ = 0;
  nodeKind_ = 1;
  return true;
}

bool MarkupDocument::FindSibling(std::u16string_view name) {
  MarkupPos found = 0;
  if (!NextSiblingMatching(parentPos_, currentPos_, &name, found)) return false;
  currentPos_ = found;
  childPos_ = 0;
  nodeKind_ = 1;
  return true;
}

bool MarkupDocument::FindChild(std::u16string_view name) {
  // With no current element yet, the first element under the parent becomes current before its
  // children are searched; later calls continue after the child last found.
  if (currentPos_ == 0 && !FindSibling()) return false;
  // childPos is a child of currentPos here, or 0 for "before the first child".
  MarkupPos found = 0;
  if (!NextSiblingMatching(currentPos_, childPos_, &name, found)) return false;
  childPos_ = found;
  return true;
}

// Descends: the current element becomes the parent and the child found becomes current. With no
// child found, current becomes 0 and nodeKind 0.
bool MarkupDocument::EnterChild() {
  if (currentPos_ == 0 || nodeKind_ != 1) return false;
  parentPos_ = currentPos_;
  currentPos_ = childPos_;
  childPos_ = 0;
  nodeKind_ = currentPos_ != 0 ? 1 : 0;
  return true;
}

std::u16string MarkupDocument::ChildData() const { return childPos_ != 0 ? ElementData(childPos_) : std::u16string(); }

std::u16string MarkupDocument::ElementData(MarkupPos pos) const {
  const ElementRecord& r = Record(pos);
  std::u16string out;
  // Only a leaf element with an end tag has data. The document, an element with child elements, an
  // empty-element tag and an unended element all give the empty text.
  if (pos == 0 || r.firstChild != 0 || r.endTagLength == 0) return out;
  const std::size_t from = std::size_t(r.start) + std::size_t(r.startTagLength);
  const std::size_t to = std::size_t(r.start) + std::size_t(r.length) - std::size_t(r.endTagLength);
  const std::u16string_view content = std::u16string_view(text_).substr(from, to - from);
  // Content with no '<' is decoded in one go. Otherwise it is tokenised, and only text and CDATA
  // sections add to the result.
  if (content.find(u'<') == std::u16string_view::npos) {
    AppendDecodedText(out, content);
    return out;
  }
  for (std::size_t i = 0; i < content.size();) {
    const MarkupToken token = NextMarkupToken(content.data(), content.size(), i);
    if (token.kind == MarkupTokenKind::Text) {
      AppendDecodedText(out, content.substr(token.start, token.end - token.start));
    } else if (token.kind == MarkupTokenKind::CDataSection) {
      // CDATA content is copied as it stands, without reference decoding; clamping the start keeps
      // a short token from giving a negative length.
      const std::size_t rawEnd = token.end - 3;  // before "]]>"
      const std::size_t rawStart = std::min(token.start + 9, rawEnd);  // after "<![CDATA["
      out.append(content.substr(rawStart, rawEnd - rawStart));
    }
    i = token.end;
  }
  return out;
}

MarkupElementInfo MarkupDocument::Element(MarkupPos pos) const {
  const ElementRecord& r = Record(pos);
  return {ElementName(pos), r.start, r.length, r.depth, (r.marks & kNotEndedMark) == 0};
}

}  // namespace tarn
