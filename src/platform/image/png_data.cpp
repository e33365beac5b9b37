#include "platform/image/png_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/core/printable.h"
#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

namespace {

// Channels of each colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA), with the
// bit depths each allows; 0 channels: no such type.
int Channels(unsigned colourType) {
  switch (colourType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

bool DepthAllowed(unsigned colourType, unsigned depth) {
  if (colourType == 0) return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  if (colourType == 3) return depth == 1 || depth == 2 || depth == 4 || depth == 8;
  return depth == 8 || depth == 16;
}

// The filtered rows' bytes: a filter byte and the packed pixels of each row, over the seven
// passes of an interlaced picture.
uint64_t RawBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced) {
  auto rows = [&](uint64_t cols, uint64_t count) {
    return cols == 0 || count == 0 ? 0 : count * (1 + (cols * bitsPerPixel + 7) / 8);
  };
  if (!interlaced) return rows(width, height);
  static constexpr std::array<uint64_t, 7> x0{0, 4, 0, 2, 0, 1, 0}, dx{8, 8, 4, 4, 2, 2, 1};
  static constexpr std::array<uint64_t, 7> y0{0, 0, 4, 0, 2, 0, 1}, dy{8, 8, 8, 4, 4, 2, 2};
  uint64_t total = 0;
  for (size_t p = 0; p < 7; ++p) {
    const uint64_t cols = width > x0[p] ? (width - x0[p] + dx[p] - 1) / dx[p] : 0;
    const uint64_t count = height > y0[p] ? (height - y0[p] + dy[p] - 1) / dy[p] : 0;
    total += rows(cols, count);
  }
  return total;
}

struct Inflater {
  z_stream zs{};
  bool ready = false;
  Inflater() { ready = inflateInit(&zs) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&zs);
  }
};

}  // namespace

void CheckPngData(const std::string& path, const unsigned char* data, size_t n) {
  const unsigned char* ihdr = data + 16;
  const unsigned depth = ihdr[8], colourType = ihdr[9], interlace = ihdr[12];
  const int channels = Channels(colourType);
  if (channels == 0) Fail(path, "unknown PNG colour type " + std::to_string(colourType));
  if (!DepthAllowed(colourType, depth))
    Fail(path, "a PNG of colour type " + std::to_string(colourType) + " has no bit depth " +
                   std::to_string(depth));
  if (interlace > 1) Fail(path, "unknown PNG interlace method " + std::to_string(interlace));
  const uint64_t needed =
      RawBytes(Be32(ihdr), Be32(ihdr + 4), uint64_t(depth) * channels, interlace == 1);

  Inflater inflater;
  if (!inflater.ready) Fail(path, "cannot start the PNG inflater");
  std::array<unsigned char, 1 << 16> scratch{};
  uint64_t inflated = 0;
  bool ended = false;
  // CheckHeader made sure every chunk up to IEND lies inside the file.
  for (size_t pos = 8; pos < n && inflated < needed && !ended;) {
    const uint32_t length = Be32(data + pos);
    const unsigned char* type = data + pos + 4;
    const unsigned char* body = data + pos + 8;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    // Critical chunks (an upper-case first letter) only: the decoder drops a damaged
    // ancillary one and reads on.
    const bool critical = type[0] >= 'A' && type[0] <= 'Z';
    if (critical && crc32(crc32(0, nullptr, 0), type, length + 4) != Be32(body + length))
      Fail(path, "the PNG's " + Printable(name) + " chunk fails its checksum");
    if (name == "IEND") break;
    if (name == "IDAT") {
      inflater.zs.next_in = const_cast<Bytef*>(body);
      inflater.zs.avail_in = length;
      while (inflater.zs.avail_in > 0 && inflated < needed) {
        inflater.zs.next_out = scratch.data();
        inflater.zs.avail_out = static_cast<uInt>(scratch.size());
        const int rc = inflate(&inflater.zs, Z_NO_FLUSH);
        inflated += scratch.size() - inflater.zs.avail_out;
        if (rc == Z_STREAM_END) {
          ended = true;
          break;
        }
        if (rc == Z_BUF_ERROR) break;  // no progress: the stream wants what the chunk lacks
        if (rc != Z_OK)
          Fail(path, std::string("the PNG's image data is corrupt (") +
                         (inflater.zs.msg ? inflater.zs.msg : "inflate failed") + ")");
      }
    }
    pos += 12 + length;
  }
  // Data beyond the rows is ignored, as the decoder does.
  if (inflated < needed)
    Fail(path, "the PNG's image data is cut off: " + std::to_string(inflated) + " of " +
                   std::to_string(needed) + " bytes");
}

}  // namespace gm::plat::image_detail
