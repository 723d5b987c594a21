/*
 * Maps an encoding name, as a file declares it, to a Windows code page. The input is folded to
 * small ASCII letters and looked up by binary search in a constant table sorted by name. Two
 * compile-time checks guard the table: one ties its length to kEncodingNameCount, and one confirms
 * its order. An entry added out of place, or without updating the count, therefore stops the
 * build.
 */
#include "core/i18n/encoding_names.h"

#include <algorithm>
#include <string>

namespace tarn {

namespace {

// Pairs a lowered name with the code page it stands for. The view points into a string literal, so
// the table needs no storage of its own.
struct EncodingName {
  // Must be all small ASCII letters. The lookup lowers its input and compares exactly, so an entry
  // with a capital letter could never be found.
  std::string_view name;
  // Several names share one value, so a code page does not lead back to a single name.
  std::uint32_t codePage;
};

// Sorted by name for a binary search; several aliases share one code page.
constexpr EncodingName kEncodingNames[] = {
    {"437", 437}, {"_iso-2022-jp", 50221}, {"_iso-2022-jp$sio", 50222}, {"ansi_x3.4-1968", 20127},
    {"ansi_x3.4-1986", 20127}, {"arabic", 28596}, {"ascii", 20127}, {"asmo-708", 708}, {"big5", 950},
    {"chinese", 936}, {"cn-big5", 950}, {"cn-gb", 936}, {"codepage437", 437}, {"cp1026", 1026},
    {"cp1256", 1256}, {"cp367", 20127}, {"cp437", 437}, {"cp500", 775}, {"cp819", 28591}, {"cp852", 852},
    {"cp866", 866}, {"cp870", 870}, {"csascii", 20127}, {"csbig5", 950}, {"cseuckr", 51949},
    {"cseucpkdfmtjapanese", 51932}, {"csgb2312", 936}, {"csgb231280", 936}, {"csiso", 28593},
    {"csiso2022jp", 50221}, {"csiso2022kr", 50225}, {"csiso58gb231280", 936}, {"csisolatin2", 28592},
    {"csisolatin4", 28594}, {"csisolatin5", 28595}, {"csisolatinarabic", 28596},
    {"csisolatincyrillic", 28595}, {"csisolatingreek", 28597}, {"csisolatinhebrew", 28598},
    {"cskoi8r", 20866}, {"csksc56011987", 949}, {"cspc8", 437}, {"csshiftjis", 932},
    {"csunicode11utf7", 65000}, {"cswindows31j", 932}, {"cyrillic", 28595}, {"dos-720", 720},
    {"dos-862", 862}, {"dos-874", 874}, {"ebcdic-cp-us", 37}, {"ecma-114", 28596}, {"ecma-118", 28597},
    {"elot_928", 28597}, {"euc-cn", 51936}, {"euc-jp", 51932}, {"euc-kr", 949},
    {"extended_unix_code_packed_format_for_japanese", 51932}, {"gb2312", 936}, {"gb2312-80", 936},
    {"gb231280", 936}, {"gb_2312-80", 936}, {"gbk", 936}, {"greek", 28597}, {"greek8", 28597},
    {"hebrew", 28598}, {"hz-gb-2312", 52936}, {"ibm367", 20127}, {"ibm437", 437}, {"ibm737", 737},
    {"ibm775", 775}, {"ibm819", 28591}, {"ibm850", 850}, {"ibm852", 852}, {"ibm857", 857}, {"ibm861", 861},
    {"ibm866", 866}, {"ibm869", 869}, {"iso-2022-jp", 50220}, {"iso-2022-kr", 50225}, {"iso-8859-1", 28591},
    {"iso-8859-11", 874}, {"iso-8859-15", 28605}, {"iso-8859-2", 28592}, {"iso-8859-3", 28593},
    {"iso-8859-4", 28594}, {"iso-8859-5", 28595}, {"iso-8859-6", 28596}, {"iso-8859-7", 28597},
    {"iso-8859-8", 28598}, {"iso-8859-8-i", 38598}, {"iso-8859-9", 28599}, {"iso-ir-100", 28591},
    {"iso-ir-101", 28592}, {"iso-ir-109", 28593}, {"iso-ir-110", 28594}, {"iso-ir-126", 28597},
    {"iso-ir-127", 28596}, {"iso-ir-138", 28598}, {"iso-ir-144", 28595}, {"iso-ir-148", 28599},
    {"iso-ir-149", 949}, {"iso-ir-58", 936}, {"iso-ir-6", 1252}, {"iso-ir-6us", 20127}, {"iso646-us", 20127},
    {"iso8859-1", 28591}, {"iso8859-2", 28592}, {"iso_646.irv:1991", 20127}, {"iso_8859-1", 28591},
    {"iso_8859-15", 28605}, {"iso_8859-1:1987", 28591}, {"iso_8859-2", 28592}, {"iso_8859-2:1987", 28592},
    {"iso_8859-3", 28593}, {"iso_8859-3:1988", 28593}, {"iso_8859-4", 28594}, {"iso_8859-4:1988", 28594},
    {"iso_8859-5", 28595}, {"iso_8859-5:1988", 28595}, {"iso_8859-6", 28596}, {"iso_8859-6:1987", 28596},
    {"iso_8859-7", 28597}, {"iso_8859-7:1987", 28597}, {"iso_8859-8", 28598}, {"iso_8859-8-i", 1255},
    {"iso_8859-8:1988", 28598}, {"iso_8859-9", 28599}, {"iso_8859-9:1989", 28599}, {"johab", 1361},
    {"koi", 20866}, {"koi8", 20866}, {"koi8-r", 20866}, {"koi8-ru", 21866}, {"koi8-u", 21866},
    {"koi8r", 20866}, {"korean", 949}, {"ks_c_5601", 949}, {"ks_c_5601-1987", 949}, {"ks_c_5601-1989", 949},
    {"ks_c_5601_1987", 949}, {"ksc5601", 949}, {"ksc_5601", 949}, {"l1", 28591}, {"l2", 28592},
    {"l3", 28593}, {"l4", 28594}, {"l5", 28595}, {"l9", 28605}, {"latin1", 28591}, {"latin2", 28592},
    {"latin3", 28593}, {"latin4", 28594}, {"latin5", 28599}, {"latin9", 28605}, {"logical", 38598},
    {"macintosh", 10000}, {"ms_kanji", 932}, {"shift-jis", 932}, {"shift_jis", 932}, {"tis-620", 874},
    {"unicode", 1200}, {"unicode-1-1-utf-7", 65000}, {"unicode-1-1-utf-8", 65001},
    {"unicode-2-0-utf-8", 65001}, {"unicodefffe", 1201}, {"us", 1252}, {"us-ascii", 20127}, {"utf-16", 1200},
    {"utf-7", 65000}, {"utf-8", 65001}, {"visual", 28598}, {"windows-1250", 1250}, {"windows-1251", 1251},
    {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
    {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258}, {"windows-874", 874},
    {"x-ansi", 1252}, {"x-chinese-cns", 20000}, {"x-chinese-eten", 20002}, {"x-cp1250", 1250},
    {"x-cp1251", 1251}, {"x-ebcdic-arabic", 420}, {"x-ebcdic-cp-us-euro", 1140},
    {"x-ebcdic-cyrillicrussian", 20880}, {"x-ebcdic-cyrillicserbianbulgarian", 21025},
    {"x-ebcdic-denmarknorway", 20277}, {"x-ebcdic-denmarknorway-euro", 1142},
    {"x-ebcdic-finlandsweden", 20278}, {"x-ebcdic-finlandsweden-euro", 1143}, {"x-ebcdic-france", 1143},
    {"x-ebcdic-france-euro", 1147}, {"x-ebcdic-germany", 20273}, {"x-ebcdic-germany-euro", 1143},
    {"x-ebcdic-greek", 20423}, {"x-ebcdic-greekmodern", 875}, {"x-ebcdic-hebrew", 20424},
    {"x-ebcdic-icelandic", 20873}, {"x-ebcdic-icelandic-euro", 1149}, {"x-ebcdic-international-euro", 1148},
    {"x-ebcdic-italy", 20280}, {"x-ebcdic-italy-euro", 1144}, {"x-ebcdic-japaneseandjapaneselatin", 50939},
    {"x-ebcdic-japaneseandkana", 50930}, {"x-ebcdic-japaneseanduscanada", 50933},
    {"x-ebcdic-japanesekatakana", 20290}, {"x-ebcdic-koreanandkoreanextended", 50933},
    {"x-ebcdic-koreanextended", 20833}, {"x-ebcdic-simplifiedchinese", 50935}, {"x-ebcdic-spain", 20284},
    {"x-ebcdic-spain-euro", 1145}, {"x-ebcdic-thai", 20838}, {"x-ebcdic-traditionalchinese", 50937},
    {"x-ebcdic-turkish", 20905}, {"x-ebcdic-uk", 20285}, {"x-ebcdic-uk-euro", 1146}, {"x-euc", 51932},
    {"x-euc-cn", 51936}, {"x-euc-jp", 51932}, {"x-europa", 29001}, {"x-ia5", 20105}, {"x-ia5-german", 20106},
    {"x-ia5-norwegian", 20108}, {"x-ia5-swedish", 20107}, {"x-iscii-as", 57006}, {"x-iscii-be", 57003},
    {"x-iscii-de", 57002}, {"x-iscii-gu", 57010}, {"x-iscii-ka", 57008}, {"x-iscii-ma", 57009},
    {"x-iscii-or", 57007}, {"x-iscii-pa", 57011}, {"x-iscii-ta", 57004}, {"x-iscii-te", 57005},
    {"x-mac-arabic", 10004}, {"x-mac-ce", 10029}, {"x-mac-chinesesimp", 10008}, {"x-mac-chinesetrad", 10002},
    {"x-mac-cyrillic", 10007}, {"x-mac-greek", 10006}, {"x-mac-hebrew", 10005}, {"x-mac-icelandic", 10079},
    {"x-mac-japanese", 10001}, {"x-mac-korean", 10003}, {"x-mac-turkish", 10081}, {"x-ms-cp932", 932},
    {"x-sjis", 932}, {"x-unicode-2-0-utf-7", 65000}, {"x-unicode-2-0-utf-8", 65001}, {"x-x-big5", 950},
};

// Adding or removing a name requires changing kEncodingNameCount in the header as well.
static_assert(std::size(kEncodingNames) == kEncodingNameCount);
// Checks the same byte-wise string_view ordering that lower_bound relies on. "437" sorts before
// "_iso-2022-jp" because '4' is below '_', and '_' is below 'a'. Likewise "iso-8859-1" comes
// before "iso-8859-11", then "iso-8859-15", then "iso-8859-2".
static_assert(std::is_sorted(std::begin(kEncodingNames), std::end(kEncodingNames),
                             [](const EncodingName& a, const EncodingName& b) { return a.name < b.name; }));

}  // namespace

// Empty, over-long, non-ASCII and unknown names all give nullopt. An empty name lowers to "",
// finds "437" first, and fails the equality test.
std::optional<std::uint32_t> CodePageOfEncodingName(std::u16string_view name) {
  // The check comes before the lowered copy is built, which bounds its size. The longest entry has
  // 45 characters, so no listed name is refused.
  if (name.size() >= 100) return std::nullopt;
  std::string lower;
  // Only 'A' to 'Z' are folded and nothing is trimmed. "UTF-8" therefore finds 65001, while "
  // utf-8" with a leading space finds nothing.
  for (char16_t c : name) {
    if (c >= 0x80) return std::nullopt;  // every known name is ASCII
    lower.push_back(char(c >= u'A' && c <= u'Z' ? c + 32 : c));
  }
  // lower_bound gives the first entry not below the lowered name; the next line checks that it is
  // an exact match.
  const auto* it = std::lower_bound(std::begin(kEncodingNames), std::end(kEncodingNames), lower,
                                    [](const EncodingName& e, const std::string& n) { return e.name < n; });
  if (it == std::end(kEncodingNames) || it->name != lower) return std::nullopt;
  return it->codePage;
}

}  // namespace tarn
