/*
 * Converts bytes in a given code page to UTF-16 with two calls of MultiByteToWideChar: one
 * measures the result, the other writes it; on failure the text is left empty.
 */
#include "win/platform/win_code_pages.h"

#include <windows.h>

#include <climits>

namespace tarn {

bool Win32CodePages::ToUtf16(std::uint32_t codePage, ByteView bytes, std::u16string& text) {
  text.clear();
  const UINT cp = codePage == kAnsiCodePage ? CP_ACP : UINT(codePage);
  // The ANSI code page is taken even if IsValidCodePage rejects CP_ACP.
  if (!IsValidCodePage(cp) && cp != CP_ACP) return false;
  if (bytes.empty()) return true;
  // The API takes an int length.
  if (bytes.size() > std::size_t(INT_MAX)) return false;
  const auto* in = reinterpret_cast<LPCCH>(bytes.data());
  const int inLength = int(bytes.size());
  // Flags must be 0 for several code pages (UTF-7, the ISO-2022 ones); bad bytes then become U+FFFD.
  const int needed = MultiByteToWideChar(cp, 0, in, inLength, nullptr, 0);
  if (needed <= 0) return false;
  text.resize(std::size_t(needed));
  const int written = MultiByteToWideChar(cp, 0, in, inLength, reinterpret_cast<LPWSTR>(text.data()), needed);
  if (written <= 0) {
    text.clear();
    return false;
  }
  // Trims to what was actually written.
  text.resize(std::size_t(written));
  return true;
}

}  // namespace tarn
