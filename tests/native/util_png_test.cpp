// The program's PNG reader: every row filter and both pixel kinds as libpng writes them, data spread over
// many chunks, and the damaged or foreign files it must refuse without reading outside them.

#include "core/util/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Image {
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;
};

// Gradients with noise: every filter has something to predict and something it cannot.
Image Pattern(std::uint32_t width, std::uint32_t height, int channels) {
  // A linear congruential step; its top byte is noise on every pixel where x + y is a multiple of
  // 7, the others follow a smooth ramp the filters can predict.
  Image image{width, height, channels, {}};
  std::uint32_t noise = 12345;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        noise = noise * 1103515245u + 12345u;
        const bool edge = (x + y) % 7 == 0;
        image.pixels.push_back(static_cast<std::uint8_t>(edge ? noise >> 24 : x * 3 + y * 5 + c * 40));
      }
  return image;
}

// Cases fill these in order, so {PNG_FILTER_SUB} sets filters only and {PNG_ALL_FILTERS, 16} also
// sets bitDepth.
struct Options {
  int filters = PNG_ALL_FILTERS;
  int bitDepth = 8;
  int interlace = PNG_INTERLACE_NONE;
  std::size_t chunk = 8192;  // the most bytes of compressed data in one IDAT chunk
  bool palette = false;
};

// The image as libpng writes it: an encoder that is not the program's.
std::vector<std::uint8_t> Encode(const Image& image, const Options& options = {}) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by a long jump back here; the empty result is what the tests assert
  // against.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // Output goes into out through the io pointer; the flush callback has nothing to do.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        target->insert(target->end(), data, data + size);
      },
      [](png_structp) {});
  const int type = options.palette ? PNG_COLOR_TYPE_PALETTE : image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, image.width, image.height, options.bitDepth, type, options.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[2] = {{0, 0, 0}, {255, 255, 255}};
  if (options.palette) png_set_PLTE(png, info, colours, 2);
  png_set_filter(png, 0, options.filters);
  // The compression buffer size bounds each IDAT chunk's length, so chunk = 7 spreads the data
  // over 7-byte chunks.
  png_set_compression_buffer_size(png, options.chunk);
  png_write_info(png, info);
  if (options.bitDepth == 16) png_set_swap(png);
  // e.g. 20 pixels, 3 channels and 16 bits give 120 bytes a row.
  const std::size_t stride = std::size_t(image.width) * image.channels * (options.bitDepth / 8);
  std::vector<std::uint8_t> row(stride);
  // png_set_interlace_handling returns the pass count, 7 for Adam7, and every pass is fed every
  // row.
  const int passes = options.interlace == PNG_INTERLACE_NONE ? 1 : png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < image.height; ++y) {
      // For 16 bits, i / 2 maps both bytes of a sample to the same pixel byte; palette rows are
      // all index 0.
      for (std::size_t i = 0; i < stride; ++i)
        row[i] = options.palette ? 0 : image.pixels[(std::size_t(y) * image.width * image.channels + i / (options.bitDepth / 8)) %
                                                    image.pixels.size()];
      png_write_row(png, row.data());
    }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The rows the program's reader hands out, in order; `ok` is its answer.
struct Decoded {
  bool ok = false;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> rows;
};
// ReadPngInfo must succeed, since its width and channels size each row the callback copies; Decode
// is only called on files that read.
Decoded Decode(const std::vector<std::uint8_t>& png) {
  Decoded decoded;
  const auto info = tarn::ReadPngInfo(png);
  decoded.ok = tarn::DecodePng(png, [&](std::uint32_t y, const std::uint8_t* pixels) {
    decoded.rows.push_back(y);
    decoded.pixels.insert(decoded.pixels.end(), pixels, pixels + std::size_t(info->width) * info->channels);
  });
  return decoded;
}

// Chunk surgery: the offset of a chunk's data, and its checksum made right again after a change.
std::size_t ChunkData(const std::vector<std::uint8_t>& png, const std::string& type) {
  // Starts after the 8-byte signature; each chunk is a 4-byte big-endian length, 4-byte type, data
  // and 4-byte CRC, hence the step of 12 + length. 0 means not found and cannot be a data offset,
  // as the signature fills the first 8 bytes.
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = std::uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) return at + 8;
    at += 12 + length;
  }
  return 0;
}
// data is an offset from ChunkData; the big-endian length sits 8 bytes before it.
std::uint32_t ChunkLength(const std::vector<std::uint8_t>& png, std::size_t data) {
  return std::uint32_t(png[data - 8]) << 24 | png[data - 7] << 16 | png[data - 6] << 8 | png[data - 5];
}
void Reseal(std::vector<std::uint8_t>& png, std::size_t data, std::uint32_t length) {
  // The CRC covers the 4 type bytes and the data, and is stored big-endian straight after the
  // data.
  const std::uint32_t crc = crc32(0, &png[data - 4], 4 + length);
  for (int i = 0; i < 4; ++i) png[data + length + i] = std::uint8_t(crc >> (24 - 8 * i));
}

// Each case encodes the pattern with libpng, then checks the header, every pixel, and that rows
// arrive once each in order 0 to height - 1.
TEST(Png, EveryFilterAndPixelKindReadsAsWritten) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    int channels;
    Options options;
  };
  const Case cases[] = {
      {"rgb none", 37, 11, 3, {PNG_FILTER_NONE}},
      {"rgb sub", 37, 11, 3, {PNG_FILTER_SUB}},
      {"rgb up", 37, 11, 3, {PNG_FILTER_UP}},
      {"rgb average", 37, 11, 3, {PNG_FILTER_AVG}},
      {"rgb paeth", 37, 11, 3, {PNG_FILTER_PAETH}},
      {"rgba sub", 29, 9, 4, {PNG_FILTER_SUB}},
      {"rgba average", 29, 9, 4, {PNG_FILTER_AVG}},
      {"rgba paeth", 29, 9, 4, {PNG_FILTER_PAETH}},
      {"rgba adaptive", 64, 40, 4, {PNG_ALL_FILTERS}},
      {"one pixel wide", 1, 13, 3, {PNG_ALL_FILTERS}},
      {"one row", 50, 1, 4, {PNG_ALL_FILTERS}},
      // Compressed data in IDAT chunks of 7 bytes: rows end and begin across chunks.
      {"tiny chunks", 41, 17, 3, {PNG_ALL_FILTERS, 8, PNG_INTERLACE_NONE, 7}},
      // A large row: zlib fills it across many calls.
      {"wide", 3000, 3, 4, {PNG_ALL_FILTERS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = Pattern(c.width, c.height, c.channels);
    const auto png = Encode(image, c.options);
    ASSERT_FALSE(png.empty());
    const auto info = tarn::ReadPngInfo(png);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, c.width);
    EXPECT_EQ(info->height, c.height);
    EXPECT_EQ(info->channels, c.channels);
    const Decoded decoded = Decode(png);
    EXPECT_TRUE(decoded.ok);
    EXPECT_TRUE(decoded.pixels == image.pixels);
    ASSERT_EQ(decoded.rows.size(), c.height);
    for (std::uint32_t y = 0; y < c.height; ++y) EXPECT_EQ(decoded.rows[y], y);
  }
}

// Every case must fail DecodePng; headerReads says whether ReadPngInfo still accepts the file,
// i.e. whether the fault lies past the header.
TEST(Png, DamagedAndForeignFilesAreRefused) {
  const Image image = Pattern(20, 10, 3);
  const auto good = Encode(image);
  const std::size_t header = ChunkData(good, "IHDR"), data = ChunkData(good, "IDAT");
  ASSERT_GT(header, 0u);
  ASSERT_GT(data, 0u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> png;
    bool headerReads;  // ReadPngInfo still answers
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, false});
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, false});
  cases.push_back({"signature only", {good.begin(), good.begin() + 8}, false});
  cases.push_back({"cut inside the header", {good.begin(), good.begin() + 20}, false});
  // data + 10 cuts inside the first IDAT's data, so the header still reads.
  cases.push_back({"cut inside the data", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data) + 10}, true});
  {
    auto png = good;
    // header + 3 is the low byte of the big-endian width.
    png[header + 3] ^= 1;  // the width, checksum not sealed again
    cases.push_back({"header checksum", png, false});
  }
  {
    auto png = good;
    png[data + 5] ^= 0x40;
    cases.push_back({"data checksum", png, true});
  }
  {
    auto png = good;
    // With the CRC made right again, the change has to be caught after the checksum passes.
    png[data + 5] ^= 0x40;
    Reseal(png, data, ChunkLength(png, data));
    cases.push_back({"data changed, checksum right", png, true});
  }
  struct HeaderChange {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
  };
  // Offsets inside IHDR's data: width 0 to 3, height 4 to 7, then bit depth, colour type,
  // compression, filter and interlace at 8 to 12. Setting byte 1 to 0x01 makes the width
  // 0x00010014, 65556.
  const HeaderChange changes[] = {
      {"width zero", 3, 0},    {"width too large", 1, 0x01},  {"height zero", 7, 0},
      {"bit depth 4", 8, 4},   {"grey", 9, 0},                {"grey and alpha", 9, 4},
      {"compression 1", 10, 1}, {"filter method 1", 11, 1},   {"interlaced", 12, 1},
  };
  for (const HeaderChange& change : changes) {
    auto png = good;
    png[header + change.offset] = change.value;
    // Resealed over the header's 13 bytes, so only the changed value is wrong.
    Reseal(png, header, 13);
    cases.push_back({change.name, png, false});
  }
  {
    // More rows announced than the data holds: the stream ends first.
    auto png = good;
    // Height 10 becomes 11: one row more than the data holds.
    png[header + 7] = 11;
    Reseal(png, header, 13);
    cases.push_back({"rows missing", png, true});
  }
  {
    // An unknown chunk a reader must understand, before the data.
    auto png = good;
    // Zero length and type XEVL, whose upper-case first letter marks a critical chunk in PNG.
    const std::vector<std::uint8_t> chunk = {0, 0, 0, 0, 'X', 'E', 'V', 'L', 0, 0, 0, 0};
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(data) - 8, chunk.begin(), chunk.end());
    // The chunk went in where IDAT began, so its own data offset is the old data and its CRC is
    // filled there.
    Reseal(png, data, 0);
    cases.push_back({"unknown critical chunk", png, true});
  }
  // libpng writes these without fault, yet headerReads is false: the reader refuses 16-bit,
  // interlaced and palette images at the header.
  cases.push_back({"16 bits", Encode(image, {PNG_ALL_FILTERS, 16}), false});
  cases.push_back({"adam7", Encode(image, {PNG_ALL_FILTERS, 8, PNG_INTERLACE_ADAM7}), false});
  cases.push_back({"palette", Encode(Image{20, 10, 1, {0}}, {PNG_FILTER_NONE, 8, PNG_INTERLACE_NONE, 8192, true}), false});
  {
    // A row filter the format does not have.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < 10; ++y) {
      // Row 4 has filter byte 5; 60 bytes a row is 20 pixels of 3 channels, matching good's
      // header.
      raw.push_back(y == 4 ? 5 : 0);
      raw.insert(raw.end(), 60, std::uint8_t(y));
    }
    std::vector<std::uint8_t> packed(compressBound(raw.size()));
    uLongf size = packed.size();
    ASSERT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
    // Keeps everything before good's first IDAT, then appends one IDAT holding the new stream.
    std::vector<std::uint8_t> png(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data) - 8);
    const std::uint32_t length = std::uint32_t(size);
    for (int i = 0; i < 4; ++i) png.push_back(std::uint8_t(length >> (24 - 8 * i)));
    png.insert(png.end(), {'I', 'D', 'A', 'T'});
    png.insert(png.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    // Four bytes held for the CRC; the data offset is recovered as the size less those 4 less the
    // compressed length.
    png.insert(png.end(), 4, 0);
    Reseal(png, png.size() - 4 - size, length);
    cases.push_back({"filter 5", png, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarn::ReadPngInfo(c.png).has_value(), c.headerReads);
    EXPECT_FALSE(tarn::DecodePng(c.png, [](std::uint32_t, const std::uint8_t*) {}));
  }
  // The good file itself, for the surgery above: it reads.
  EXPECT_TRUE(Decode(good).ok);
}

}  // namespace
