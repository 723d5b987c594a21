#pragma once
// Code pages through the host's iconv: the native build's stand-in for the Windows conversion.

#include <cstdint>
#include <string_view>

#include "core/platform/code_page_port.h"

namespace tarn {

// The iconv name of a Windows code page, or an empty view for one iconv does not carry.
std::string_view IconvNameOfCodePage(std::uint32_t codePage);

#ifndef _WIN32
class IconvCodePages final : public CodePagePort {
 public:
  // `ansiCodePage` plays the system's ANSI code page (Western European by default).
  explicit IconvCodePages(std::uint32_t ansiCodePage = 1252) : ansiCodePage_(ansiCodePage) {}
  bool ToUtf16(std::uint32_t codePage, ByteView bytes, std::u16string& text) override;

 private:
  std::uint32_t ansiCodePage_;
};
#endif

}  // namespace tarn
