#pragma once
#include "core/platform/code_page_port.h"

namespace tarn {

// MultiByteToWideChar: the system's own tables, ANSI code page included.
class Win32CodePages final : public CodePagePort {
 public:
  bool ToUtf16(std::uint32_t codePage, ByteView bytes, std::u16string& text) override;
};

}  // namespace tarn
