#pragma once
// A picture of opaque pixels kept as runs of one colour per row. The skin's flat parts (the strips of a
// window's background around its pages) take a few percent of their pixels' size this way, and a row comes
// back in the form the screen takes (four bytes a pixel) without any other copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarn {

class PixelRuns {
 public:
  PixelRuns() = default;
  // Packs `height` rows of `width` pixels of 3 bytes (blue, green, red), row y at rows + y * stride.
  static PixelRuns Pack(const std::uint8_t* rows, std::size_t stride, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Writes row y (0 <= y < Height()) as Width() pixels of 4 bytes (blue, green, red, 0), as a 32-bit
  // bitmap holds them.
  void UnpackRow(int y, std::uint32_t* out) const;
  // The memory the runs take.
  std::size_t Bytes() const { return runs_.size() * sizeof(runs_[0]) + rowStarts_.size() * sizeof(rowStarts_[0]); }

 private:
  int width_ = 0, height_ = 0;
  // Each run: the colour in the low 24 bits (0xRRGGBB), its length less one in the high 8 (longer runs are
  // split). Row y's runs begin at rowStarts_[y]; rowStarts_[height_] is the end.
  std::vector<std::uint32_t> runs_;
  std::vector<std::uint32_t> rowStarts_;
};

}  // namespace tarn
