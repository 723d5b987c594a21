#pragma once
// The core's UTF-16 texts and Windows' wide strings are the same units.

#include <windows.h>

#include <string>
#include <string_view>

namespace tarn {

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace tarn
