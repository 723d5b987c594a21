// The element index, navigation and element data of the markup reader.

#include <gtest/gtest.h>

#include <string>

#include "core/i18n/char_references.h"
#include "core/i18n/markup_document.h"
#include "core/i18n/markup_tokens.h"
#include "core/util/text.h"

namespace {

using tarn::MarkupDocument;
using tarn::MarkupPos;

// "name@start+length/depth", "!" for an element that was never ended, in document order.
std::string Elements(const MarkupDocument& doc) {
  // Positions start at 1 and run to ElementCount, so position 0, the document itself, is never
  // printed.
  std::string out;
  for (MarkupPos p = 1; p <= doc.ElementCount(); ++p) {
    const auto e = doc.Element(p);
    if (!out.empty()) out += ' ';
    out += tarn::ToUtf8(e.name) + "@" + std::to_string(e.start) + "+" + std::to_string(e.length) + "/" +
           std::to_string(e.depth) + (e.ended ? "" : "!");
  }
  return out;
}

// One parse: the text, whether Parse calls it well-formed, the single diagnostic kept, and the
// elements as Elements prints them.
struct ParseCase {
  const char* what;
  const char16_t* text;
  bool wellFormed;
  const char* diagnostic;
  const char* elements;
};

// Start and length count UTF-16 characters from an element's '<'. In the first case a covers all
// 43 characters, and config runs from 3 to the start of </a>, which is 36. An element never ended
// runs to where an ancestor's end tag took over, or to the end of the text. So in <a><b></a>, b
// spans only its 3-character start tag. After a bad tag name, </a> is not taken as a's end, so c
// is read at depth 1 and a stays open.
const ParseCase kParseCases[] = {
    {"nested texts", u"<a><config><str_ok>OK</str_ok></config></a>", true, "",
     "a@0+43/0 config@3+36/1 str_ok@11+19/2"},
    {"element left open inside another", u"<a><b></a>", false,
     "End tag 'a' at offset 6 does not match start tag 'b' at offset 3", "a@0+10/0 b@3+3/1!"},
    {"the innermost of several open elements is named", u"<a><b><c></a>", false,
     "End tag 'a' at offset 9 does not match start tag 'c' at offset 6", "a@0+13/0 b@3+6/1! c@6+3/2!"},
    {"end tag without start tag", u"</x><a/>", false, "No start tag for end tag 'x' at offset 0", "a@4+4/0"},
    {"only the first message is kept", u"<a><b></a></c>", false,
     "End tag 'a' at offset 6 does not match start tag 'b' at offset 3", "a@0+10/0 b@3+3/1!"},
    {"open at the end", u"<a><b/>", false, "Element 'a' at offset 0 not ended", "a@0+7/0! b@3+4/1"},
    {"innermost open element at the end", u"<a><b>", false, "Element 'b' at offset 3 not ended",
     "a@0+6/0! b@3+3/1!"},
    {"two roots", u"<a/><b/>", false, "Root element has sibling", "a@0+4/0 b@4+4/0"},
    {"no element", u"just text", false, "No root element", ""},
    {"empty text", u"", false, "Empty document", ""},
    {"white space only", u" \r\n\t", false, "No root element", ""},
    {"bad name character", u"<a>< b</a><c/>", false, "Incorrect tag name character at offset 3", "a@0+14/0! c@10+4/1"},
    {"digit cannot start a name", u"<r><1a/></r>", false, "Incorrect tag name character at offset 3", "r@0+12/0"},
    {"a message gives way to the missing root", u"<1a/>", false, "No root element", ""},
    {"bad ! tag", u"<a><!x></a>", false, "Incorrect ! tag at offset 3", "a@0+11/0"},
    {"bad comment tag", u"<a><!-x></a>", false, "Incorrect comment tag at offset 3", "a@0+12/0"},
    {"bad CDATA tag", u"<a><![x></a>", false, "Incorrect tag at offset 3", "a@0+12/0"},
    {"unterminated start tag", u"<r><a x=\"1></r>", false, "Element tag at offset 3 unterminated", "r@0+15/0!"},
    {"unterminated end tag", u"<a></a", false, "Element end tag at offset 3 unterminated", "a@0+6/0!"},
    {"unterminated CDATA", u"<a><![CDATA[x</a>", false, "CDATA Section at offset 3 unterminated", "a@0+17/0!"},
    {"unterminated processing instruction", u"<r><?xml", false, "Processing instruction at offset 3 unterminated",
     "r@0+8/0!"},
    {"unterminated comment", u"<a><!-- x</a>", false, "Comment at offset 3 unterminated", "a@0+13/0!"},
    {"unterminated doctype", u"<r><!DOCTYPE a [<!ENTITY x \">\">", false, "Doctype at offset 3 unterminated",
     "r@0+31/0!"},
    {"unterminated declaration", u"<a><!ELEMENT a", false, "tag at offset 3 unterminated", "a@0+14/0!"},
    {"lone < at the end", u"<a><", false, "tag at offset 3 unterminated", "a@0+4/0!"},
    {"doctype holds its declarations", u"<!DOCTYPE a [<!ENTITY x \">\"> <!-- ' -->]><a/>", true, "", "a@41+4/0"},
    {"quoted > inside an attribute value", u"<a t=\"x>y\" u='>'><b/></a>", true, "", "a@0+25/0 b@17+4/1"},
    {"forms of the empty-element tag", u"<r><a/><b /><c d=\"1\"/></r>", true, "",
     "r@0+26/0 a@3+4/1 b@7+5/1 c@12+10/1"},
    {"a slash after an unquoted value ends no element", u"<r><a b=1/></r>", false,
     "End tag 'r' at offset 11 does not match start tag 'a' at offset 3", "r@0+15/0 a@3+8/1!"},
    {"names may start with ':' and '_' and hold other characters", u"<_a:b.c-d\u00E9/>", true, "",
     "_a:b.c-d\xC3\xA9@0+12/0"},
    {"comments, instructions and text make no elements", u"<?xml version=\"1.0\"?><!--c--><a>t<?p x?></a>",
     true, "", "a@29+15/0"},
    {"end tag names compare exactly", u"<A></a>", false, "No start tag for end tag 'a' at offset 3", "A@0+7/0!"},
    // End tags closing the innermost element take a shortcut; these must end as any other end tag.
    {"end tag longer than the innermost name", u"<ab><a></ab>", false,
     "End tag 'ab' at offset 7 does not match start tag 'a' at offset 4", "ab@0+12/0 a@4+3/1!"},
    {"end tag shorter than the innermost name", u"<a><ab></a>", false,
     "End tag 'a' at offset 7 does not match start tag 'ab' at offset 3", "a@0+11/0 ab@3+4/1!"},
    {"long names differing in their last character", u"<abcdefghi></abcdefghj></abcdefghi>", false,
     "No start tag for end tag 'abcdefghj' at offset 11", "abcdefghi@0+35/0"},
    {"end tags with more before the '>'", u"<a><b></b \n></a x><c></c/>", false, "Root element has sibling",
     "a@0+18/0 b@3+9/1 c@18+8/0"},
    {"end tag unterminated after its name", u"<a></a ", false, "Element end tag at offset 3 unterminated",
     "a@0+7/0!"},
    {"names beyond ASCII", u"<\u00E9\u4E2D><\u00E9/></\u00E9\u4E2D>", true, "",
     "\xC3\xA9\xE4\xB8\xAD@0+13/0 \xC3\xA9@4+4/1"},
    {"long runs: text, a quoted value and a comment",
     u"<a>text longer than sixteen characters<b v=\"a quoted value > sixteen\"/>"
     u"<!-- - -- a comment longer than sixteen - --></a>",
     true, "", "a@0+120/0 b@38+33/1"},
};

class MarkupParse : public ::testing::TestWithParam<ParseCase> {};

// All three results are checked together, because a tree is built even for text that is not
// well-formed.
TEST_P(MarkupParse, BuildsTreeAndDiagnostic) {
  const ParseCase& c = GetParam();
  MarkupDocument doc;
  doc.SetText(c.text);
  EXPECT_EQ(doc.Parse(), c.wellFormed);
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), c.diagnostic);
  EXPECT_EQ(Elements(doc), c.elements);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The scans go one character at a time over a short run, then eight at a time: a character or sequence
// must be found at every distance from the start, before, on and after each change of pace.
TEST(MarkupScan, FindsAtEveryDistanceFromTheStart) {
  using tarn::markup::Find;
  using tarn::markup::FindSequence;
  // For every position of '>' from 4 to 47 and every start from 0 to 2, both scans must find it.
  // At 4 the text begins x--->: the lone '-' at 1 starts a false match, and the sequence is found
  // at 2.
  for (std::size_t at = 4; at < 48; ++at) {
    std::u16string text(48, u'x');
    text[1] = u'-';  // a first character of the sequence that starts no match
    text.replace(at - 2, 3, u"-->");
    for (std::size_t from = 0; from < 3; ++from) {
      EXPECT_EQ(Find(text.data(), text.size(), from, u'>'), at) << "at " << at << " from " << from;
      EXPECT_EQ(FindSequence(text.data(), text.size(), from, u"-->"), at - 2) << "at " << at << " from " << from;
      // Nothing is found past the given length, even when the text goes on.
      EXPECT_EQ(Find(text.data(), at, from, u'>'), at);
      EXPECT_EQ(FindSequence(text.data(), at, from, u"-->"), at);
    }
  }
}

TEST(MarkupParseMarks, OnlyStructuralErrorsMarkTheDocument) {
  MarkupDocument doc;
  // A document never parsed reports Empty document but carries no error mark.
  EXPECT_EQ(tarn::ToUtf8(doc.Diagnostic()), "Empty document");
  EXPECT_FALSE(doc.HasError());
  doc.SetText(u"<a/><b/>");
  EXPECT_FALSE(doc.Parse());
  EXPECT_FALSE(doc.HasError());  // two roots: not well-formed, but no error
  doc.SetText(u"<a>");
  doc.Parse();
  // An element left open is a structural error and sets the mark.
  EXPECT_TRUE(doc.HasError());
  doc.SetText(u"<a/>");  // a fresh parse forgets the old mark
  EXPECT_TRUE(doc.Parse());
  EXPECT_FALSE(doc.HasError());
}

TEST(MarkupParseMarks, IgnoreCaseFlagMatchesEndTagsAndNames) {
  MarkupDocument doc;
  // With kIgnoreCase, <A> is ended by </a>, and asking for CONFIG finds Config.
  doc.SetFlags(MarkupDocument::kIgnoreCase);
  doc.SetText(u"<A><Config/></a>");
  EXPECT_TRUE(doc.Parse());
  EXPECT_TRUE(doc.FindChild(u"CONFIG"));
}

TEST(MarkupRecords, LinksSiblingsBothWaysAndMarksFirstChild) {
  MarkupDocument doc;
  doc.SetText(u"<r><a/><b/><c/></r>");
  ASSERT_TRUE(doc.Parse());
  // Record 0 is the document, 1 is r, and a, b and c follow as 2, 3 and 4 in document order.
  const auto& r = doc.Record(1);
  EXPECT_EQ(doc.Record(0).firstChild, 1u);
  EXPECT_EQ(r.firstChild, 2u);
  EXPECT_EQ(doc.Record(2).prevSibling, 4u);  // the first child's back link is the last child
  EXPECT_EQ(doc.Record(4).prevSibling, 3u);
  EXPECT_EQ(doc.Record(3).nextSibling, 4u);
  // The last child's forward link is 0, which ends forward walks, while the first child's back
  // link reaches the last child in one step.
  EXPECT_EQ(doc.Record(4).nextSibling, 0u);
  EXPECT_EQ(doc.Record(3).parent, 1u);
  // Only the first child under a parent carries marks.
  EXPECT_NE(doc.Record(2).marks, 0u);
  EXPECT_EQ(doc.Record(3).marks, 0u);
  // <r> is 3 characters long and </r> is 4.
  EXPECT_EQ(r.startTagLength, 3);
  EXPECT_EQ(r.endTagLength, 4);
}

TEST(MarkupRecords, TableGrowsByHalfFromItsReserve) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 101; ++i) text += u"<e/>";
  text += u"</r>";  // 411 characters: reserve 411 / 64 + 8 = 14 records
  MarkupDocument doc;
  doc.SetText(text);
  ASSERT_TRUE(doc.Parse());
  // 102 elements: r and its 101 children. Each growth takes one and a half times the capacity and
  // drops the fraction (31 becomes 46, 69 becomes 103) and stops at the first size that holds them
  // all.
  EXPECT_EQ(doc.ElementCount(), 102u);
  EXPECT_EQ(doc.Capacity(), 103u);  // 14, 21, 31, 46, 69, 103
}

TEST(MarkupRecords, PositionsCrossSegmentBoundaries) {
  std::u16string text = u"<r>";
  // 70000 empty children push positions past 65535 into a second segment of 65536.
  for (int i = 0; i < 70000; ++i) text += u"<e/>";
  text += u"<last>x</last></r>";
  MarkupDocument doc;
  doc.SetText(text);
  ASSERT_TRUE(doc.Parse());
  ASSERT_EQ(doc.ElementCount(), 70002u);
  // r is 1, the children are 2 to 70001, and last is 70002, which is 4466 positions into segment
  // 1.
  const MarkupPos lastPos = 70002;
  EXPECT_EQ(lastPos >> 16, 1u);  // second segment
  // Position 65536, the first of segment 1, still links to r as its parent.
  EXPECT_EQ(doc.Record(65536).parent, 1u);
  // The sibling link from the last position of segment 0 crosses into segment 1.
  EXPECT_EQ(doc.Record(65535).nextSibling, 65536u);
  // The first child's back link reaches the last child across the segments.
  EXPECT_EQ(doc.Record(2).prevSibling, lastPos);
  // FindChild walks the siblings across the boundary, and ChildData reads the far element's text.
  EXPECT_TRUE(doc.FindChild(u"last"));
  EXPECT_EQ(doc.ChildPos(), lastPos);
  EXPECT_EQ(tarn::ToUtf8(doc.ChildData()), "x");
}

class MarkupNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    // There are two roots, a and b, so the text is not well-formed, but its tree is still
    // navigated; a holds two config children.
    doc.SetText(u"<a><config><k>1</k><x/><k>2</k></config><config><k>3</k></config></a><b/>");
    doc.Parse();
  }
  // Prints '-' for position 0, which means nothing is selected.
  std::string Name(MarkupPos p) { return p ? tarn::ToUtf8(doc.ElementName(p)) : "-"; }
  MarkupDocument doc;
};

TEST_F(MarkupNavigation, FindChildSelectsTheFirstRootThenWalksChildren) {
  // With nothing current, FindChild selects the first root, a, as current and finds its first
  // config child.
  ASSERT_TRUE(doc.FindChild(u"config"));
  EXPECT_EQ(Name(doc.CurrentPos()), "a");
  // NodeKind is 1 here, with an element current; it is 0 further on, when nothing is current.
  EXPECT_EQ(doc.NodeKind(), 1);
  const MarkupPos first = doc.ChildPos();
  // Repeating the search starts after the child position and so reaches the second config.
  ASSERT_TRUE(doc.FindChild(u"config"));
  EXPECT_NE(doc.ChildPos(), first);  // the next one after the child position
  EXPECT_FALSE(doc.FindChild(u"config"));
  EXPECT_NE(doc.ChildPos(), 0u);  // a failed search changes nothing
}

TEST_F(MarkupNavigation, EnterChildDescendsAndSiblingsFollow) {
  ASSERT_TRUE(doc.FindChild(u"config"));
  // EnterChild moves down: the child becomes current, the old current becomes the parent, and no
  // child is selected.
  ASSERT_TRUE(doc.EnterChild());
  EXPECT_EQ(Name(doc.ParentPos()), "a");
  EXPECT_EQ(Name(doc.CurrentPos()), "config");
  EXPECT_EQ(doc.ChildPos(), 0u);
  ASSERT_TRUE(doc.FindChild(u"k"));
  EXPECT_EQ(tarn::ToUtf8(doc.ChildData()), "1");
  ASSERT_TRUE(doc.FindChild(u"k"));
  EXPECT_EQ(tarn::ToUtf8(doc.ChildData()), "2");
  ASSERT_TRUE(doc.FindSibling(u"config"));  // among a's children, after the current one
  EXPECT_EQ(doc.ChildPos(), 0u);
  ASSERT_TRUE(doc.FindChild(u"k"));
  EXPECT_EQ(tarn::ToUtf8(doc.ChildData()), "3");
  // No further sibling follows the second config.
  EXPECT_FALSE(doc.FindSibling());
}

TEST_F(MarkupNavigation, EnterChildWithoutChildLeavesNothingSelected) {
  EXPECT_FALSE(doc.EnterChild());  // nothing selected yet
  ASSERT_TRUE(doc.FindSibling());
  ASSERT_TRUE(doc.EnterChild());   // no child position: nothing current below a
  EXPECT_EQ(doc.CurrentPos(), 0u);
  EXPECT_EQ(doc.NodeKind(), 0);
  EXPECT_FALSE(doc.EnterChild());
  // ResetPosition clears the parent, current and child positions.
  doc.ResetPosition();
  EXPECT_EQ(doc.ParentPos() | doc.CurrentPos() | doc.ChildPos(), 0u);
  ASSERT_TRUE(doc.FindSibling(u"b"));  // root elements are the document's children
}

TEST(MarkupNames, GivenNameMatchesOnTheWholeElementName) {
  MarkupDocument doc;
  doc.SetText(u"<r><config a='1'/></r>");
  doc.Parse();
  struct {
    const char16_t* given;
    bool matches;
  } const cases[] = {{u"config", true},  {u"config x", true}, {u"config=", true}, {u"config/y", true},
                     {u"config[", true}, {u"config]", true},  {u"configs", false}, {u"conf", false},
                     {u"Config", false}, {u"", false}};
  // Position 2 is config. A given name matches when it is the element name alone or followed by a
  // space, '=', '/', '[' or ']'. A longer or shorter word, other letter case or an empty name does
  // not match.
  for (const auto& c : cases) EXPECT_EQ(doc.NameMatches(2, c.given), c.matches) << tarn::ToUtf8(c.given);
}

struct DataCase {
  const char16_t* content;  // placed inside <e>...</e>
  const char16_t* data;
};

// Named references ignore letter case, and unknown or malformed ones stay as written. A numeric
// reference keeps its leading digits and drops the rest up to ';'. The value 0, an empty number,
// surrogates and values past U+10FFFF stay as written. A character past U+FFFF becomes two UTF-16
// units. CDATA is kept raw, comments and processing instructions vanish, and adjacent CDATA
// sections join, which is how ']]>' is written.
const DataCase kDataCases[] = {
    {u"OK", u"OK"},
    {u"  spaced \r\n ", u"  spaced \r\n "},
    {u"&lt;&#65;&#x41;&#X41;", u"<AAA"},
    {u"&AMP;&Lt;", u"&<"},
    {u"&bogus; & x &;", u"&bogus; & x &;"},
    {u"&#65abc;", u"A"},
    {u"&#0;&#x;&#;", u"&#0;&#x;&#;"},
    {u"&#x110000;&#xD800;&#1114112;", u"&#x110000;&#xD800;&#1114112;"},
    {u"&#x1F600;&#128512;", u"\U0001F600\U0001F600"},
    {u"&apos;&quot;&euro;&thetasym;", u"'\"\u20AC\u03D1"},
    {u"&oslash;&darr;&prime;&eacute;", u"\u00D8\u21D3\u2033\u00C9"},
    {u"&abcdefghi;&\u00E9;", u"&abcdefghi;&\u00E9;"},
    {u"<![CDATA[<b>&amp;</b>]]>", u"<b>&amp;</b>"},
    {u" x <!-- c --> &lt; <![CDATA[y]]> <?pi?> ", u" x  < y"},
    {u"<![CDATA[]]]]><![CDATA[>]]>", u"]]>"},
};

class MarkupElementData : public ::testing::TestWithParam<DataCase> {};

TEST_P(MarkupElementData, DecodesTextAndKeepsCData) {
  MarkupDocument doc;
  // The content sits in e inside r, so FindChild from the first root reaches it.
  doc.SetText(u"<r><e>" + std::u16string(GetParam().content) + u"</e></r>");
  doc.Parse();
  ASSERT_TRUE(doc.FindChild(u"e"));
  EXPECT_EQ(doc.ChildData(), GetParam().data) << tarn::ToUtf8(GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkupElementData, ::testing::ValuesIn(kDataCases));

TEST(MarkupElementDataShapes, ElementsWithoutTextGiveNothing) {
  MarkupDocument doc;
  // parent holds a child element, empty has no content and open is never ended; each gives the
  // empty string.
  doc.SetText(u"<r><parent>a<c/>b</parent><empty/><open>text</r>");
  doc.Parse();
  for (const char16_t* name : {u"parent", u"empty", u"open"}) {
    doc.ResetPosition();
    ASSERT_TRUE(doc.FindChild(name));
    EXPECT_EQ(doc.ChildData(), u"") << tarn::ToUtf8(name);
  }
  doc.ResetPosition();
  EXPECT_EQ(doc.ChildData(), u"");  // no child position
}

TEST(MarkupReferences, NamedTableHasEveryNameOnceByItsSmallLetters) {
  // The table is keyed by small-letter names: a mixed-case name is not found here, even though
  // &AMP; and &Lt; decode in element data above.
  EXPECT_EQ(tarn::NamedReference("amp"), U'&');
  EXPECT_EQ(tarn::NamedReference("nbsp"), U'\u00A0');
  EXPECT_EQ(tarn::NamedReference("aelig"), U'\u00C6');
  EXPECT_EQ(tarn::NamedReference("thorn"), U'\u00DE');
  EXPECT_EQ(tarn::NamedReference("sigmaf"), U'\u03C2');
  EXPECT_EQ(tarn::NamedReference("harr"), U'\u21D4');
  EXPECT_EQ(tarn::NamedReference("Amp"), std::nullopt);  // callers pass small letters
  EXPECT_EQ(tarn::NamedReference("bogus"), std::nullopt);
}

}  // namespace
