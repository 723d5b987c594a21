#pragma once
// The fuzz targets, for the native suite that replays their corpora.

#include <cstddef>
#include <cstdint>

namespace tarn::fuzz {

int Markup(const std::uint8_t* data, std::size_t size);
int Macro(const std::uint8_t* data, std::size_t size);
int Settings(const std::uint8_t* data, std::size_t size);
int Language(const std::uint8_t* data, std::size_t size);
int VirtualMouseRequests(const std::uint8_t* data, std::size_t size);
int ProfileDocument(const std::uint8_t* data, std::size_t size);

}  // namespace tarn::fuzz
