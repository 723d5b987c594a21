#pragma once
// Reads the PNG pictures the program carries and its skin folders hold: 8 bits a channel, RGB or RGBA, not
// interlaced (what the skin generator writes). Rows are handed out one at a time, so a caller puts each
// straight into its own bitmap: no picture-sized buffer besides the caller's.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/util/bytes.h"

namespace tarn {

struct PngInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;  // 3: R, G, B; 4: R, G, B, A (straight alpha)
};

// The largest width or height read: a row of any picture the program shows fits many times over.
inline constexpr std::uint32_t kPngMaxSide = 16384;

// The picture's size and channels; nullopt when the bytes do not begin a PNG of the kind above.
std::optional<PngInfo> ReadPngInfo(ByteView png);

// Calls `row(y, pixels)` for every row from the top, `pixels` holding width * channels bytes. False when the
// picture is not of the kind above or is damaged (a checksum, the compressed data, a row missing); rows
// before the fault may have been handed out.
using PngRowSink = std::function<void(std::uint32_t y, const std::uint8_t* pixels)>;
bool DecodePng(ByteView png, const PngRowSink& row);

}  // namespace tarn
