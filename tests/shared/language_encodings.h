/*
 * Builds byte images of one XML language document in four encodings and checks that the loader
 * gives the same table from each. The UTF-16 images start with a byte-order mark and the UTF-8
 * image has none. Before the Windows-1252 image is made, its declaration is rewritten so the
 * document names the encoding its bytes use. ExpectSameTextsInEveryEncoding writes each image in
 * turn to one path and compares the text of every key.
 */
#pragma once
// One language document written in the encodings a language file may have, for the loaders of both
// suites (iconv natively, the system's conversion under Wine).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/i18n/language_loader.h"
#include "core/platform/code_page_port.h"
#include "core/platform/file_port.h"

namespace tarn_test {

inline tarn::Bytes Utf16Bytes(std::u16string_view text, bool bigEndian) {
  // The mark comes first: FF FE for little-endian, FE FF for big-endian, so u"A" little-endian
  // becomes FF FE 41 00.
  tarn::Bytes out = bigEndian ? tarn::Bytes{0xFE, 0xFF} : tarn::Bytes{0xFF, 0xFE};
  for (char16_t c : text) {
    // Each UTF-16 unit is written as two bytes, surrogates included, so pairs pass through
    // unchanged.
    const std::uint8_t lo = std::uint8_t(c), hi = std::uint8_t(c >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

inline tarn::Bytes Utf8Bytes(std::u16string_view text) {
  tarn::Bytes out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by another unit is joined into one code point. For example, D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the four-byte branch writes as F0
    // 9F 98 80.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out.push_back(std::uint8_t(c));
    } else if (c < 0x800) {
      // Two bytes for U+0080 to U+07FF. For example, U+00E9 gives C0|3 = C3 and 80|29 = A9.
      out.insert(out.end(), {std::uint8_t(0xC0 | c >> 6), std::uint8_t(0x80 | (c & 0x3F))});
    } else if (c < 0x10000) {
      out.insert(out.end(), {std::uint8_t(0xE0 | c >> 12), std::uint8_t(0x80 | (c >> 6 & 0x3F)),
                             std::uint8_t(0x80 | (c & 0x3F))});
    } else {
      out.insert(out.end(), {std::uint8_t(0xF0 | c >> 18), std::uint8_t(0x80 | (c >> 12 & 0x3F)),
                             std::uint8_t(0x80 | (c >> 6 & 0x3F)), std::uint8_t(0x80 | (c & 0x3F))});
    }
  }
  return out;
}

// Windows-1252 for the characters language files use; anything else fails the test.
inline tarn::Bytes Windows1252Bytes(std::u16string_view text) {
  tarn::Bytes out;
  for (char16_t c : text) {
    // Only U+0000 to U+007F and U+00A0 to U+00FF map to the same byte, because Windows-1252 puts
    // other characters at 0x80 to 0x9F, such as the four handled below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) out.push_back(std::uint8_t(c));
    else if (c == u'\u20AC') out.push_back(0x80);
    else if (c == u'\u2026') out.push_back(0x85);
    else if (c == u'\u2019') out.push_back(0x92);
    else if (c == u'\u2013') out.push_back(0x96);
    else ADD_FAILURE() << "no windows-1252 byte for U+" << std::hex << int(c);
  }
  return out;
}

inline std::u16string Replace(std::u16string text, std::u16string_view from, std::u16string_view to) {
  // Only the first match is replaced, and text without a match comes back unchanged. FourEncodings
  // checks for that case.
  const auto at = text.find(from);
  if (at != std::u16string::npos) text.replace(at, from.size(), to);
  return text;
}

struct EncodedFile {
  const char* what;
  tarn::Bytes bytes;
};

// `xml` starts with a declaration naming UTF-8.
inline std::vector<EncodedFile> FourEncodings(const std::u16string& xml) {
  const std::u16string declared1252 = Replace(xml, u"encoding=\"UTF-8\"", u"encoding=\"windows-1252\"");
  // The check is EXPECT rather than ASSERT, so the four images are still built and tested when it
  // fails.
  EXPECT_NE(declared1252, xml) << "the document must declare UTF-8";
  return {{"UTF-16LE with mark", Utf16Bytes(xml, false)},
          {"UTF-16BE with mark", Utf16Bytes(xml, true)},
          {"UTF-8 without mark", Utf8Bytes(xml)},
          {"declared windows-1252", Windows1252Bytes(declared1252)}};
}

// Writes each encoding as a file through the port and loads it; every text equals `expected`.
inline void ExpectSameTextsInEveryEncoding(tarn::FilePort& files, tarn::CodePagePort& codePages,
                                           const std::u16string& path, const std::u16string& xml,
                                           const tarn::LanguageTable& expected) {
  for (const auto& [what, bytes] : FourEncodings(xml)) {
    SCOPED_TRACE(what);
    tarn::FileError error{};
    {
      // Truncation matters because the images differ in length, and a shorter image must not keep
      // the tail of the one before it.
      auto out = files.CreateTruncated(path, error);
      ASSERT_TRUE(out);
      ASSERT_TRUE(out->Write(bytes));
    }
    const tarn::LanguageTable table = tarn::LoadLanguageTable(path, files, codePages);
    for (std::size_t i = 0; i < tarn::kLanguageKeyCount; ++i)
      EXPECT_EQ(table.Text(i), expected.Text(i)) << tarn::kLanguageKeys[i];
  }
}

}  // namespace tarn_test
