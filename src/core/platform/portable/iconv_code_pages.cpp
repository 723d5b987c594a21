/*
 * Converts text in a Windows code page to UTF-16 through the host's iconv. IconvNameOfCodePage
 * maps a code page number to an iconv encoding name by binary search over a sorted table, on every
 * build. On builds other than Windows, IconvCodePages::ToUtf16 uses that name to open a converter
 * to UTF-16LE, held by an IconvHandle for the length of one call, and repacks the bytes it
 * produces into char16_t units. Bytes that cannot be decoded become replacement characters instead
 * of failing the call.
 */
#include "core/platform/portable/iconv_code_pages.h"

#include <algorithm>
#include <array>
#include <utility>

#ifndef _WIN32
#include <iconv.h>

#include <cerrno>
#endif

namespace tarn {

namespace {

// One row of the table: a Windows code page number and the encoding name passed to iconv_open.
struct CodePageName {
  std::uint32_t codePage;
  std::string_view iconvName;
};

// Sorted by code page. Only names glibc's iconv knows; the rest are simply not available natively.
constexpr CodePageName kIconvNames[] = {
    {37, "IBM037"},       {420, "IBM420"},      {437, "IBM437"},      {500, "IBM500"},
    {708, "ASMO-708"},    {737, "CP737"},       {775, "CP775"},       {850, "IBM850"},
    {852, "IBM852"},      {855, "IBM855"},      {857, "IBM857"},      {860, "IBM860"},
    {861, "IBM861"},      {862, "IBM862"},      {863, "IBM863"},      {864, "IBM864"},
    {865, "IBM865"},      {866, "IBM866"},      {869, "IBM869"},      {870, "IBM870"},
    {874, "CP874"},       {875, "IBM875"},      {932, "CP932"},       {936, "CP936"},
    {949, "CP949"},       {950, "CP950"},       {1026, "IBM1026"},    {1140, "IBM1140"},
    {1141, "IBM1141"},    {1142, "IBM1142"},    {1143, "IBM1143"},    {1144, "IBM1144"},
    {1145, "IBM1145"},    {1146, "IBM1146"},    {1147, "IBM1147"},    {1148, "IBM1148"},
    {1149, "IBM1149"},    {1250, "CP1250"},     {1251, "CP1251"},     {1252, "CP1252"},
    {1253, "CP1253"},     {1254, "CP1254"},     {1255, "CP1255"},     {1256, "CP1256"},
    {1257, "CP1257"},     {1258, "CP1258"},     {1361, "JOHAB"},      {10000, "MACINTOSH"},
    {10007, "MAC-CYRILLIC"}, {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"},
    {20106, "ISO646-DE"}, {20107, "ISO646-SE"}, {20108, "ISO646-NO"}, {20127, "ANSI_X3.4-1968"},
    {20273, "IBM273"},    {20277, "IBM277"},    {20278, "IBM278"},    {20280, "IBM280"},
    {20284, "IBM284"},    {20285, "IBM285"},    {20290, "IBM290"},    {20297, "IBM297"},
    {20423, "IBM423"},    {20424, "IBM424"},    {20866, "KOI8-R"},    {20871, "IBM871"},
    {20880, "IBM880"},    {20905, "IBM905"},    {21025, "IBM1025"},   {21866, "KOI8-U"},
    {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {38598, "ISO-8859-8"},
    {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {50930, "IBM930"},    {50933, "IBM933"},    {50935, "IBM935"},    {50937, "IBM937"},
    {50939, "IBM939"},    {51932, "EUC-JP"},    {51936, "EUC-CN"},    {51949, "EUC-KR"},
    {65000, "UTF-7"},     {65001, "UTF-8"},
};

// The lower_bound lookup below is only correct on sorted rows, so an entry out of order stops the
// build here.
static_assert(std::is_sorted(std::begin(kIconvNames), std::end(kIconvNames),
                             [](const CodePageName& a, const CodePageName& b) { return a.codePage < b.codePage; }));

}  // namespace

std::string_view IconvNameOfCodePage(std::uint32_t codePage) {
  // Binary search for the first row whose code page is not below the one asked for. For example,
  // 1252 lands on the CP1252 row, while 1000 lands on the 1026 row and, not matching, yields an
  // empty view.
  const auto* it = std::lower_bound(std::begin(kIconvNames), std::end(kIconvNames), codePage,
                                    [](const CodePageName& e, std::uint32_t cp) { return e.codePage < cp; });
  return it != std::end(kIconvNames) && it->codePage == codePage ? it->iconvName : std::string_view();
}

#ifndef _WIN32

namespace {

// Owns one iconv descriptor that converts from the named encoding to UTF-16LE and closes it on
// destruction; copying is deleted so the descriptor is closed only once.
class IconvHandle {
 public:
  explicit IconvHandle(const std::string& from) : handle_(iconv_open("UTF-16LE", from.c_str())) {}
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  ~IconvHandle() {
    if (valid()) iconv_close(handle_);
  }
  // iconv_open reports failure with iconv_t(-1), which is why the destructor closes only a valid
  // descriptor.
  bool valid() const { return handle_ != iconv_t(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

bool IconvCodePages::ToUtf16(std::uint32_t codePage, ByteView bytes, std::u16string& text) {
  text.clear();
  // kAnsiCodePage is replaced by the code page given to the constructor (1252 by default) before
  // the lookup.
  const std::string_view name = IconvNameOfCodePage(codePage == kAnsiCodePage ? ansiCodePage_ : codePage);
  // A code page missing from the table, or one iconv cannot open, gives false with an empty text.
  if (name.empty()) return false;
  IconvHandle conv{std::string(name)};
  if (!conv.valid()) return false;

  // Room for four output bytes per input byte plus slack, so 3 input bytes give 28 bytes; E2BIG
  // below doubles the buffer when that is not enough.
  std::string out(bytes.size() * 4 + 16, '\0');
  // POSIX iconv takes a non-const char** for its input, so the const is cast away; the bytes are
  // only read.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  std::size_t inLeft = bytes.size();
  std::size_t done = 0;
  // Writes U+FFFD, the replacement character, as its two little-endian bytes, and grows the buffer
  // when fewer than two bytes are left.
  auto appendReplacement = [&] {
    if (out.size() - done < 2) out.resize(out.size() * 2);
    out[done++] = char(0xFD);
    out[done++] = char(0xFF);
  };
  // Once the input is used up, calls without input flush any shift state (ISO-2022 and UTF-7 need it).
  for (;;) {
    char* outPtr = out.data() + done;
    std::size_t outLeft = out.size() - done;
    const bool flushing = inLeft == 0;
    const std::size_t r = flushing ? iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft)
                                   : iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
    // iconv advances outPtr past what it wrote, so done counts the converted bytes even when the
    // call failed partway.
    done = std::size_t(outPtr - out.data());
    if (r != std::size_t(-1)) {
      if (flushing) break;
      // The input is fully consumed, so the next pass flushes.
      continue;
    }
    if (errno == E2BIG) {
      // Out of room: the buffer grows and the next pass resumes where conversion stopped, because
      // iconv has already advanced in and inLeft.
      out.resize(out.size() * 2);
    } else if (flushing) {
      // A failing flush ends the conversion with what was produced so far.
      break;
    } else if (errno == EILSEQ) {
      appendReplacement();
      // Skips the one offending byte and goes on with the next.
      ++in;
      --inLeft;
    } else {  // EINVAL: the bytes end inside a character
      appendReplacement();
      // Marks the input as consumed so the next pass flushes instead of retrying the truncated
      // character.
      inLeft = 0;
    }
  }
  // Each UTF-16LE code unit is two bytes, low byte first; for example, bytes 0x41 0x00 become
  // u'A'.
  text.resize(done / 2);
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(std::uint8_t(out[2 * i]) | std::uint8_t(out[2 * i + 1]) << 8);
  return true;
}

#endif

}  // namespace tarn
