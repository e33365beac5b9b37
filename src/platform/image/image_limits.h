// The picture gate: what kind a file is, by its magic bytes, and its size and pixel budget,
// read from its own header before any decoder sees it, so that a forged header never makes us
// allocate gigabytes and a file in another format never reaches a decoder we do not mean.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gm::plat::image_detail {

// Every refusal of a picture reads "Cannot read image <name>: <why>".
[[noreturn]] void Fail(const std::string& name, const std::string& why);

// The fields of BMP headers are little-endian.
inline uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// PNG's are big-endian.
inline uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline constexpr int64_t kMaxSide = 16384;
// 128 MiB of ARGB pixels: 2^25 pixels (an 8K frame fits), and with the decoder's own surface
// and the converted copy a load peaks under 512 MiB.
inline constexpr int64_t kMaxPixelBytes = int64_t(128) << 20;

// Throws gm::Error naming path when width x height is over the limits (or not positive).
void CheckImageSize(const std::string& path, int64_t width, int64_t height);

// The formats we decode. Everything else is refused before any decoder sees it.
enum class ImageKind { Bmp, Png, Jpeg, Unknown };
ImageKind DetectKind(const unsigned char* data, size_t n);

// Checks the header of a whole file of that kind: a file too short for its header, a header
// no writer produces (BMP header size, planes, palette size, top-down RLE; a PNG that does not
// start with its IHDR chunk; a JPEG without a frame header before its data) and a size over
// the limits all throw gm::Error naming path.
void CheckHeader(const std::string& path, ImageKind kind, const unsigned char* data, size_t n);

// What the gate and the decoders read of a BMP's headers, all in one place. The OS/2 core
// header (12 bytes) holds 16-bit sizes; compression and palette size are left zero in headers
// shorter than 40 bytes, which nothing here looks into.
struct BmpHeader {
  uint32_t dataOffset = 0, infoSize = 0, compression = 0, colours = 0;
  int64_t width = 0, height = 0;  // the number of rows, whichever way they run
  bool topDown = false;           // a negative height in the file
  unsigned planes = 0, bpp = 0;
};
// From a file that holds its whole info header (n >= 14 + infoSize: CheckHeader made sure).
BmpHeader ReadBmpHeader(const unsigned char* data);

// True for a 32-bit BMP without bit fields: its fourth byte is padding, not alpha, whatever it
// holds, so the picture is opaque.
bool IsPaddedRgb32Bmp(const BmpHeader& bmp);

}  // namespace gm::plat::image_detail
