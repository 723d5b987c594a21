#pragma once
// Decoding of character references ("&#65;", "&#x41;", "&amp;") in the text of a markup file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// The 252 named references of HTML 4 and apos.
inline constexpr std::size_t kNamedReferenceCount = 253;

// Appends one character (U+0000 to U+10FFFF, no surrogate), as a surrogate pair from U+10000 up.
void AppendCodePoint(std::u16string& out, char32_t c);

// The character of a named reference, looked up by its small-letter form. Of two names that differ only
// in letter case, the one with a capital letter wins ("oslash" gives U+00D8).
std::optional<char32_t> NamedReference(std::string_view lowerName);

// Appends `text` to `out` with its references decoded. An ampersand that starts no known reference stays
// as written, and so does a number of 0, above U+10FFFF or inside the surrogate range.
void AppendDecodedText(std::u16string& out, std::u16string_view text);

}  // namespace tarn
