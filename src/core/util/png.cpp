#include "core/util/png.h"

#include <zlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// One chunk of the file, its checksum verified.
struct Chunk {
  std::string_view type;
  ByteView data;
};

class ChunkReader {
 public:
  explicit ChunkReader(ByteView png) : png_(png), at_(sizeof(kSignature)) {}

  // The next chunk; nullopt at the end of the bytes or at a chunk that is cut off or fails its checksum
  // (`damaged` tells which).
  std::optional<Chunk> Next() {
    if (png_.size() - at_ < 12) {
      damaged_ = at_ != png_.size();
      return std::nullopt;
    }
    const std::uint32_t length = BigEndian32(&png_[at_]);
    if (length > png_.size() - at_ - 12) {
      damaged_ = true;
      return std::nullopt;
    }
    const std::uint8_t* type = &png_[at_ + 4];
    const std::uint32_t stored = BigEndian32(type + 4 + length);
    const auto computed = crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
    if (computed != stored) {
      damaged_ = true;
      return std::nullopt;
    }
    Chunk chunk{std::string_view(reinterpret_cast<const char*>(type), 4), png_.subspan(at_ + 8, length)};
    at_ += 12 + std::size_t(length);
    return chunk;
  }
  bool Damaged() const { return damaged_; }

 private:
  ByteView png_;
  std::size_t at_;
  bool damaged_ = false;
};

std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return std::uint8_t(left);
  return std::uint8_t(toUp <= toUpLeft ? up : upLeft);
}

// Undoes a row's filter in place; `previous` is the row above, unfiltered (zeros above the first).
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length, int step) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = std::size_t(step); i < length; ++i) row[i] = std::uint8_t(row[i] + row[i - step]);
      return true;
    case 2:
      for (std::size_t i = 0; i < length; ++i) row[i] = std::uint8_t(row[i] + previous[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < length; ++i) {
        const int left = i >= std::size_t(step) ? row[i - step] : 0;
        row[i] = std::uint8_t(row[i] + ((left + previous[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < length; ++i) {
        const bool first = i < std::size_t(step);
        row[i] = std::uint8_t(row[i] + Paeth(first ? 0 : row[i - step], previous[i], first ? 0 : previous[i - step]));
      }
      return true;
    default:
      return false;
  }
}

// zlib's stream, ended however the decoding ends.
class Inflater {
 public:
  Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  bool Ok() const { return ok_; }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

std::optional<PngInfo> ReadPngInfo(ByteView png) {
  if (png.size() < sizeof(kSignature) || std::memcmp(png.data(), kSignature, sizeof(kSignature)) != 0)
    return std::nullopt;
  ChunkReader chunks(png);
  const auto header = chunks.Next();
  if (!header || header->type != "IHDR" || header->data.size() != 13) return std::nullopt;
  const std::uint8_t* h = header->data.data();
  PngInfo info{BigEndian32(h), BigEndian32(h + 4), h[9] == 2 ? 3 : h[9] == 6 ? 4 : 0};
  const bool eightBits = h[8] == 8, standard = h[10] == 0 && h[11] == 0, progressive = h[12] == 0;
  if (!eightBits || !standard || !progressive || info.channels == 0) return std::nullopt;
  if (info.width == 0 || info.height == 0 || info.width > kPngMaxSide || info.height > kPngMaxSide)
    return std::nullopt;
  return info;
}

bool DecodePng(ByteView png, const PngRowSink& row) {
  const auto info = ReadPngInfo(png);
  if (!info) return false;
  const std::size_t length = std::size_t(info->width) * std::size_t(info->channels);
  // Each row is its filter byte and its pixels; the unfiltered row above stays beside it.
  std::vector<std::uint8_t> current(length + 1), previous(length + 1, 0);
  Inflater inflater;
  if (!inflater.Ok()) return false;
  z_stream& stream = inflater.Stream();
  std::uint32_t y = 0;
  std::size_t filled = 0;
  std::uint8_t spare[64];  // what the data holds beyond the last row, read only to reach its checksum
  bool ended = false;
  ChunkReader chunks(png);
  chunks.Next();  // the header, read above
  while (!ended) {
    const auto chunk = chunks.Next();
    if (!chunk || chunk->type == "IEND") break;
    if (chunk->type != "IDAT") {
      // An unknown chunk that a reader must understand (an upper-case first letter) ends the reading.
      const bool critical = (chunk->type[0] & 0x20) == 0;
      if (critical && chunk->type != "PLTE") return false;
      continue;
    }
    stream.next_in = const_cast<Bytef*>(chunk->data.data());
    stream.avail_in = static_cast<uInt>(chunk->data.size());
    // zlib may hold decoded bytes back when a row is full: it is asked again until it has nothing to give.
    for (;;) {
      const bool rows = y < info->height;
      stream.next_out = rows ? current.data() + filled : spare;
      stream.avail_out = static_cast<uInt>(rows ? current.size() - filled : sizeof(spare));
      const int status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
      const bool full = stream.avail_out == 0;
      if (rows) {
        filled = current.size() - stream.avail_out;
        if (full) {
          if (!Unfilter(current[0], current.data() + 1, previous.data() + 1, length, info->channels)) return false;
          row(y++, current.data() + 1);
          std::swap(current, previous);
          filled = 0;
        }
      }
      if (status == Z_STREAM_END) {
        ended = true;
        break;
      }
      if (status == Z_BUF_ERROR || (stream.avail_in == 0 && !full)) break;
    }
  }
  // The stream's end carries the checksum of everything it held: a picture is whole only with it.
  return ended && y == info->height;
}

}  // namespace tarn
