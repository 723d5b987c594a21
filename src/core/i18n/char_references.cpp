/*
 * Decodes numeric and named character references inside UTF-16 text. Named references are found by
 * binary search in a small-letter table that is built and sorted at compile time from kHtmlNames.
 * AppendDecodedText copies text up to each '&', gathers up to eight ASCII characters before a ';'
 * and lowers them. It then reads them either as a number through NumberOf or as a name through
 * NamedReference. The resulting code point is appended as one or two UTF-16 units.
 */
#include "core/i18n/char_references.h"

#include <algorithm>
#include <array>

namespace tarn {

namespace {

struct NamedChar {
  std::string_view name;
  char32_t ch;
};

// The order here does not matter, since LowerTable sorts its copy; the entry count is checked at
// compile time against kNamedReferenceCount.
constexpr NamedChar kHtmlNames[] = {
    // Latin-1
    {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194},
    {"Atilde", 195}, {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200},
    {"Eacute", 201}, {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206},
    {"Iuml", 207}, {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212},
    {"Otilde", 213}, {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218},
    {"Ucirc", 219}, {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224},
    {"aacute", 225}, {"acirc", 226}, {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230},
    {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236},
    {"iacute", 237}, {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242},
    {"oacute", 243}, {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248},
    {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254},
    {"yuml", 255},
    // symbols and Greek letters
    {"fnof", 402}, {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917},
    {"Zeta", 918}, {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922}, {"Lambda", 923},
    {"Mu", 924}, {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928}, {"Rho", 929}, {"Sigma", 931},
    {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934}, {"Chi", 935}, {"Psi", 936}, {"Omega", 937},
    {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948}, {"epsilon", 949}, {"zeta", 950},
    {"eta", 951}, {"theta", 952}, {"iota", 953}, {"kappa", 954}, {"lambda", 955}, {"mu", 956},
    {"nu", 957}, {"xi", 958}, {"omicron", 959}, {"pi", 960}, {"rho", 961}, {"sigmaf", 962},
    {"sigma", 963}, {"tau", 964}, {"upsilon", 965}, {"phi", 966}, {"chi", 967}, {"psi", 968},
    {"omega", 969}, {"thetasym", 977}, {"upsih", 978}, {"piv", 982}, {"bull", 8226}, {"hellip", 8230},
    {"prime", 8242}, {"Prime", 8243}, {"oline", 8254}, {"frasl", 8260}, {"weierp", 8472},
    {"image", 8465}, {"real", 8476}, {"trade", 8482}, {"alefsym", 8501}, {"larr", 8592},
    {"uarr", 8593}, {"rarr", 8594}, {"darr", 8595}, {"harr", 8596}, {"crarr", 8629}, {"lArr", 8656},
    {"uArr", 8657}, {"rArr", 8658}, {"dArr", 8659}, {"hArr", 8660}, {"forall", 8704}, {"part", 8706},
    {"exist", 8707}, {"empty", 8709}, {"nabla", 8711}, {"isin", 8712}, {"notin", 8713}, {"ni", 8715},
    {"prod", 8719}, {"sum", 8721}, {"minus", 8722}, {"lowast", 8727}, {"radic", 8730}, {"prop", 8733},
    {"infin", 8734}, {"ang", 8736}, {"and", 8743}, {"or", 8744}, {"cap", 8745}, {"cup", 8746},
    {"int", 8747}, {"there4", 8756}, {"sim", 8764}, {"cong", 8773}, {"asymp", 8776}, {"ne", 8800},
    {"equiv", 8801}, {"le", 8804}, {"ge", 8805}, {"sub", 8834}, {"sup", 8835}, {"nsub", 8836},
    {"sube", 8838}, {"supe", 8839}, {"oplus", 8853}, {"otimes", 8855}, {"perp", 8869}, {"sdot", 8901},
    {"lceil", 8968}, {"rceil", 8969}, {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001},
    {"rang", 9002}, {"loz", 9674}, {"spades", 9824}, {"clubs", 9827}, {"hearts", 9829},
    {"diams", 9830},
    // markup-significant and international
    {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"OElig", 338}, {"oelig", 339}, {"Scaron", 352},
    {"scaron", 353}, {"Yuml", 376}, {"circ", 710}, {"tilde", 732}, {"ensp", 8194}, {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205}, {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211},
    {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"sbquo", 8218}, {"ldquo", 8220},
    {"rdquo", 8221}, {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225}, {"permil", 8240},
    {"lsaquo", 8249}, {"rsaquo", 8250}, {"euro", 8364},
    // not in HTML 4, but common in files written for XML
    {"apos", 39},
};

static_assert(std::size(kHtmlNames) == kNamedReferenceCount);

// Fits the longest name, "thetasym". A longer name would write past LowerEntry's array while the
// constant is being built, which stops compilation.
constexpr std::size_t kMaxNameLength = 8;

// Holds the lowered name inline, because lowered text cannot point into the string literals.
struct LowerEntry {
  std::array<char, kMaxNameLength> name{};
  std::size_t length = 0;
  char32_t ch = 0;
  constexpr std::string_view view() const { return {name.data(), length}; }
};

constexpr bool HasCapital(std::string_view s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

// The table by small-letter name, sorted, with one entry per small-letter name.
struct LowerTable {
  std::array<LowerEntry, kNamedReferenceCount> entries{};
  std::size_t count = 0;

  // Folds each name to small letters and merges names that collide. For example, "OElig" (338) is
  // added first and "oelig" (339) merges without overwriting, so the entry keeps 338. Had the
  // small-letter name come first, the capitalised one would overwrite it.
  constexpr LowerTable() {
    for (const auto& e : kHtmlNames) {
      LowerEntry lower;
      for (char c : e.name) lower.name[lower.length++] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
      lower.ch = e.ch;
      bool merged = false;
      for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].view() != lower.view()) continue;
        if (HasCapital(e.name)) entries[i].ch = e.ch;
        merged = true;
      }
      if (!merged) entries[count++] = lower;
    }
    // The sort is what makes the lower_bound in NamedReference valid; it runs at compile time,
    // which needs a constexpr std::sort.
    std::sort(entries.begin(), entries.begin() + count,
              [](const LowerEntry& a, const LowerEntry& b) { return a.view() < b.view(); });
  }
};

constexpr LowerTable kLowerTable;

// Reads the number of "#65" or "#x41" (already in small letters); digits stop at the first non-digit.
char32_t NumberOf(std::string_view ref) {
  std::uint64_t value = 0;
  // The caller has already lowered the text, so "&#X41;" is read as hex here too. For the same
  // reason, only small letters a to f need handling.
  if (ref.size() >= 2 && ref[1] == 'x') {
    for (std::size_t i = 2; i < ref.size(); ++i) {
      const char c = ref[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) break;
      value = value * 16 + std::uint64_t(digit);
    }
  } else {
    // For example, "#65" gives 65. A lone "#" or "#x" gives 0.
    for (std::size_t i = 1; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i)
      value = value * 10 + std::uint64_t(ref[i] - '0');
  }
  // At most eight digits fit before the ';', so the value cannot overflow; out-of-range is mended below.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  // A result of 0 means no character; AppendDecodedText then keeps the '&'.
  return char32_t(value);
}

}  // namespace

// Example: U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the low
// unit is 0xDC00 + 0x200 = 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(char16_t(c));
  }
}

// The table holds only small-letter names, so a name with a capital letter never matches. The
// caller must lower the name first.
std::optional<char32_t> NamedReference(std::string_view lowerName) {
  const auto* begin = kLowerTable.entries.begin();
  const auto* end = begin + kLowerTable.count;
  const auto* it = std::lower_bound(begin, end, lowerName,
                                    [](const LowerEntry& e, std::string_view n) { return e.view() < n; });
  if (it == end || it->view() != lowerName) return std::nullopt;
  return it->ch;
}

void AppendDecodedText(std::u16string& out, std::u16string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // Text between references is copied in whole runs rather than one character at a time.
    const std::size_t amp = text.find(u'&', i);
    if (amp == std::u16string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, amp - i));
    i = amp + 1;

    // A reference is "&" and at most eight ASCII characters before a ";".
    char ref[9];
    std::size_t len = 0;
    bool closed = false;
    // The window is nine characters, so a ';' found as the ninth leaves a reference of eight
    // characters. The buffer of nine can hold a full window that contains no ';'.
    for (std::size_t k = amp + 1; k < n && k <= amp + 9; ++k) {
      const char16_t c = text[k];
      // A non-ASCII character ends the scan with no ';', so the reference is left as written.
      if (c >= 0x80) break;
      if (c == u';') {
        closed = true;
        break;
      }
      // Folding to small letters lets "&AMP;" and "&#X41;" decode.
      ref[len++] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    char32_t ch = 0;
    if (closed) {
      const std::string_view name(ref, len);
      // A leading '#' selects a numeric reference; anything else is treated as a name.
      if (len >= 1 && name[0] == '#') {
        ch = NumberOf(name);
      } else if (const auto named = NamedReference(name)) {
        ch = *named;
      }
    }
    // Zero covers a missing ';', an unknown name, and a number that NumberOf rejected.
    if (ch == 0) {
      out.push_back(u'&');  // not a reference: keep the ampersand and go on after it
      // Scanning resumes right after this '&'. "&&amp;" first tries the name "&amp", fails, and
      // keeps the first '&'. It then decodes "&amp;", giving "&&".
      continue;
    }
    AppendCodePoint(out, ch);
    // Skips the '&', the reference and its ';'.
    i = amp + 1 + len + 1;
  }
}

}  // namespace tarn
