#pragma once
// Names of 8-bit encodings as files declare them, and the Windows code page each stands for.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarn {

inline constexpr std::size_t kEncodingNameCount = 254;

// Compared without regard to ASCII letter case; names of 100 characters or more are never known.
std::optional<std::uint32_t> CodePageOfEncodingName(std::u16string_view name);

}  // namespace tarn
