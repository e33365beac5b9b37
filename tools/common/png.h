// A minimal PNG writer (8-bit RGB or RGBA, one zlib stream, no filtering): enough for our
// previews and icons, which are read by image viewers and desktops, never by the game.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/raster.h"

namespace gmtools {

namespace png_detail {

inline void PutBE(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBE(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace png_detail

// pixels: rows top first, channels (3 or 4) bytes a pixel. Throws when the file cannot be written.
inline void WritePng(const std::string& path, int w, int h, int channels,
                     const std::vector<uint8_t>& pixels) {
  using namespace png_detail;
  const size_t rowBytes = size_t(w) * channels;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * h);
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
  }
  uLongf zlen = compressBound(uLong(raw.size()));
  std::vector<uint8_t> z(zlen);
  if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 9) != Z_OK)
    throw std::runtime_error("cannot compress " + path);
  z.resize(zlen);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE(ihdr, uint32_t(w));
  PutBE(ihdr, uint32_t(h));
  ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  WriteFile(path, out);
}

}  // namespace gmtools
