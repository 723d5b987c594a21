/*
 * Packs rows of 3-byte pixels into runs of one colour and unpacks one row at a time. Pack fills
 * runs_ and rowStarts_ together, and UnpackRow reads the runs between a row's start and the next
 * row's start.
 */
#include "core/util/pixel_runs.h"

namespace tarn {

namespace {

constexpr std::uint32_t kLongestRun = 256;

}  // namespace

PixelRuns PixelRuns::Pack(const std::uint8_t* rows, std::size_t stride, int width, int height) {
  PixelRuns packed;
  if (!rows || width <= 0 || height <= 0) return packed;
  packed.width_ = width;
  packed.height_ = height;
  packed.rowStarts_.reserve(std::size_t(height) + 1);
  for (int y = 0; y < height; ++y) {
    packed.rowStarts_.push_back(static_cast<std::uint32_t>(packed.runs_.size()));
    const std::uint8_t* pixel = rows + std::size_t(y) * stride;
    std::uint32_t colour = 0, length = 0;
    for (int x = 0; x < width; ++x, pixel += 3) {
      const std::uint32_t next = pixel[0] | std::uint32_t(pixel[1]) << 8 | std::uint32_t(pixel[2]) << 16;
      // A run stops at 256 pixels, because its length less one (255) is the most the top 8 bits
      // hold; a 300-pixel row of one colour packs as runs of 256 and 44.
      if (length > 0 && next == colour && length < kLongestRun) {
        ++length;
        continue;
      }
      if (length > 0) packed.runs_.push_back((length - 1) << 24 | colour);
      colour = next;
      length = 1;
    }
    // width is positive here, so length is at least 1 and the row's last run is always stored.
    packed.runs_.push_back((length - 1) << 24 | colour);
  }
  packed.rowStarts_.push_back(static_cast<std::uint32_t>(packed.runs_.size()));
  packed.runs_.shrink_to_fit();
  return packed;
}

void PixelRuns::UnpackRow(int y, std::uint32_t* out) const {
  if (y < 0 || y >= height_) return;
  std::uint32_t* const end = out + width_;
  for (std::uint32_t i = rowStarts_[std::size_t(y)]; i < rowStarts_[std::size_t(y) + 1] && out < end; ++i) {
    const std::uint32_t colour = runs_[i] & 0xFFFFFF;
    for (std::uint32_t n = (runs_[i] >> 24) + 1; n > 0 && out < end; --n) *out++ = colour;
  }
}

}  // namespace tarn
