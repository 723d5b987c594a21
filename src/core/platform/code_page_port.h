#pragma once
// Conversion of 8-bit text in a Windows code page to the program's UTF-16 texts.

#include <cstdint>
#include <string>

#include "core/util/bytes.h"

namespace tarn {

// Stands for the system's ANSI code page.
inline constexpr std::uint32_t kAnsiCodePage = 0;

class CodePagePort {
 public:
  virtual ~CodePagePort() = default;
  // Bytes that form no character of the code page become U+FFFD. False (and `text` empty) when the
  // code page is not available on this system.
  virtual bool ToUtf16(std::uint32_t codePage, ByteView bytes, std::u16string& text) = 0;
};

}  // namespace tarn
