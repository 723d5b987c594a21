// Pictures kept as runs of one colour: every row comes back pixel for pixel, whatever its runs, and flat
// strips take a small part of their pixels' size.

#include "core/util/pixel_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Rows of 3-byte pixels (blue, green, red) with a padded stride, as a 24-bit bitmap holds them.
struct Rows {
  int width, height;
  std::size_t stride;
  std::vector<std::uint8_t> bytes;
  Rows(int w, int h, const std::function<std::uint32_t(int, int)>& colour)
      : width(w), height(h), stride((std::size_t(w) * 3 + 3) & ~std::size_t(3)), bytes(stride * std::size_t(h), 0xEE) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = colour(x, y);
        std::uint8_t* p = &bytes[std::size_t(y) * stride + std::size_t(x) * 3];
        p[0] = std::uint8_t(c), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c >> 16);
      }
  }
};

TEST(PixelRuns, EveryRowComesBackPixelForPixel) {
  struct Case {
    const char* name;
    int width, height;
    std::function<std::uint32_t(int, int)> colour;
  };
  const Case cases[] = {
      {"flat", 300, 4, [](int, int) { return 0x203040u; }},
      {"vertical gradient", 640, 20, [](int, int y) { return std::uint32_t(y * 0x010203); }},
      {"horizontal gradient", 97, 3, [](int x, int) { return std::uint32_t(x * 0x020101); }},
      {"every pixel its own", 50, 5, [](int x, int y) { return std::uint32_t((x * 7919 + y * 104729) & 0xFFFFFF); }},
      // Runs longer than one run can hold, ending exactly at and just past its length.
      {"runs of 256 and 257", 513, 2, [](int x, int) { return x < 256 ? 0x00FF00u : 0xFF0000u; }},
      {"one pixel wide", 1, 9, [](int, int y) { return std::uint32_t(y); }},
      {"white and black", 64, 2, [](int x, int) { return x % 3 ? 0xFFFFFFu : 0u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows rows(c.width, c.height, c.colour);
    const tarn::PixelRuns packed = tarn::PixelRuns::Pack(rows.bytes.data(), rows.stride, c.width, c.height);
    ASSERT_EQ(packed.Width(), c.width);
    ASSERT_EQ(packed.Height(), c.height);
    std::vector<std::uint32_t> row(std::size_t(c.width) + 1, 0xDEADBEEF);
    for (int y = 0; y < c.height; ++y) {
      packed.UnpackRow(y, row.data());
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(row[std::size_t(x)], c.colour(x, y)) << x << "," << y;
      EXPECT_EQ(row.back(), 0xDEADBEEFu) << "nothing written past the row";
    }
  }
}

TEST(PixelRuns, FlatStripsTakeLittleAndNothingIsNothing) {
  const Rows strip(1644, 192, [](int x, int y) { return x < 40 || x > 1600 ? 0x101010u : std::uint32_t(0x202020 + y); });
  const tarn::PixelRuns packed = tarn::PixelRuns::Pack(strip.bytes.data(), strip.stride, strip.width, strip.height);
  EXPECT_LT(packed.Bytes() * 20, strip.bytes.size());
  EXPECT_TRUE(tarn::PixelRuns::Pack(nullptr, 0, 10, 10).Empty());
  EXPECT_TRUE(tarn::PixelRuns::Pack(strip.bytes.data(), strip.stride, 0, 10).Empty());
  EXPECT_TRUE(tarn::PixelRuns().Empty());
}

}  // namespace
