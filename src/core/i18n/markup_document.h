#pragma once
// A small, lenient reader for XML-like files: decodes a file of unknown encoding into UTF-16, indexes its
// elements by offset without copying any text, and answers the few questions the language loader asks.
// It never rejects a document: the first error goes into the diagnostic and the best tree is built.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/code_page_port.h"
#include "core/platform/file_port.h"
#include "core/util/bytes.h"

namespace tarn {

// Segment number in the high 16 bits, index in the segment in the low 16 bits; 0 is the document itself
// (and "none" for the current and child positions).
using MarkupPos = std::uint32_t;

// One element: offsets into the text and tree links, fixed size, no pointers.
struct ElementRecord {
  std::int32_t start;           // offset of the start tag's '<'
  std::int32_t length;          // up to and including the end tag's '>' (an empty-element tag: its length)
  std::int32_t startTagLength;
  std::int32_t endTagLength;    // 0 for an empty-element tag or an element that was never ended
  std::uint32_t depth;          // nesting level; root elements are at 0
  std::uint32_t marks;
  MarkupPos parent;
  MarkupPos firstChild;
  MarkupPos nextSibling;
  MarkupPos prevSibling;        // of a first child: the parent's last child
};

// What the tool and tests see of one element.
struct MarkupElementInfo {
  std::u16string_view name;
  std::int32_t start;
  std::int32_t length;
  std::uint32_t depth;
  bool ended;
};

class MarkupDocument {
 public:
  // File flags.
  static constexpr std::uint32_t kUtf16LeFile = 0x01;
  static constexpr std::uint32_t kUtf8BomFile = 0x04;
  static constexpr std::uint32_t kIgnoreCase = 0x08;  // names compared without regard to ASCII case
  static constexpr std::uint32_t kOpenForReading = 0x10;
  static constexpr std::uint32_t kOpenForWriting = 0x20;
  static constexpr std::uint32_t kOpenForAppending = 0x40;
  static constexpr std::uint32_t kUtf16BeFile = 0x80;

  static constexpr std::uint32_t kSegmentRecords = 65536;

  // An empty document, already parsed (diagnostic "Empty document").
  MarkupDocument();
  MarkupDocument(const MarkupDocument&) = delete;
  MarkupDocument& operator=(const MarkupDocument&) = delete;

  // Reads and decodes a whole file into the text (not parsed yet). On failure the text stays as it was
  // and the diagnostic tells why.
  bool ReadTextFile(FilePort& files, std::u16string_view path, CodePagePort& codePages);
  // The same decoding for a file's bytes already in memory.
  bool ReadTextBytes(ByteView bytes, CodePagePort& codePages);
  // Replaces the text (not parsed yet) and clears the reading notes.
  void SetText(std::u16string text);

  // Rebuilds the element index. True when well-formed: no error and exactly one root element.
  bool Parse();

  // Navigation.
  void ResetPosition();
  bool FindSibling();                       // any element
  bool FindSibling(std::u16string_view name);
  bool FindChild(std::u16string_view name);
  bool EnterChild();
  // The text of the element at the child position (empty without one).
  std::u16string ChildData() const;

  const std::u16string& Text() const { return text_; }
  const std::u16string& Diagnostic() const { return diagnostic_; }
  std::uint32_t Flags() const { return flags_; }
  void SetFlags(std::uint32_t flags) { flags_ = flags; }
  bool HasError() const;

  MarkupPos ParentPos() const { return parentPos_; }
  MarkupPos CurrentPos() const { return currentPos_; }
  MarkupPos ChildPos() const { return childPos_; }
  int NodeKind() const { return nodeKind_; }

  // Elements in document order are the positions 1 .. ElementCount().
  std::uint32_t ElementCount() const { return used_ - 1; }
  const ElementRecord& Record(MarkupPos pos) const { return segments_[pos >> 16][pos & 0xFFFF]; }
  MarkupElementInfo Element(MarkupPos pos) const;
  std::u16string_view ElementName(MarkupPos pos) const;
  // The data of any element, as ChildData gives it.
  std::u16string ElementData(MarkupPos pos) const;
  // Whether the element's name matches a name given to navigation.
  bool NameMatches(MarkupPos pos, std::u16string_view name) const;

  // Records allocated, for the tests of the table's growth.
  std::uint32_t Capacity() const { return capacity_; }

 private:
  ElementRecord& Rec(MarkupPos pos) { return segments_[pos >> 16][pos & 0xFFFF]; }
  void Reserve(std::uint32_t records);
  MarkupPos AddRecord();
  bool NextSiblingMatching(MarkupPos parent, MarkupPos after, const std::u16string_view* name,
                           MarkupPos& found) const;

  std::u16string text_;
  std::u16string diagnostic_;
  std::u16string readingNotes_;
  MarkupPos parentPos_ = 0;
  MarkupPos currentPos_ = 0;
  MarkupPos childPos_ = 0;
  int nodeKind_ = 0;
  std::int32_t nodeOffset_ = 0;
  std::int32_t nodeLength_ = 0;
  std::uint32_t flags_ = 0;
  std::vector<std::unique_ptr<ElementRecord[]>> segments_;
  std::uint32_t firstSegmentSize_ = 0;
  std::uint32_t used_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace tarn
