#include "platform/image/image_limits.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/error.h"

namespace gm::plat::image_detail {

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}
uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

void CheckImageSize(const std::string& path, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    throw Error("Cannot read image " + path + ": size " + std::to_string(width) + " x " +
                std::to_string(height) + " is not a picture");
  if (width > kMaxSide || height > kMaxSide || width * height * 4 > kMaxPixelBytes)
    throw Error("Cannot read image " + path + ": size " + std::to_string(width) + " x " +
                std::to_string(height) + " is too large");
}

// Structure checks that need no pixel data: what no writer produces is refused here, before
// the decoder sees it. Metadata that decoders ignore (file size, image size, density) is not
// checked, since real writers get those wrong.
void CheckBmpHeader(const std::string& path, const unsigned char* head, size_t n) {
  const auto fail = [&path](const std::string& why) {
    throw Error("Cannot read image " + path + ": " + why);
  };
  const uint32_t infoSize = Le32(head + 14);
  if (!(infoSize == 12 || (infoSize >= 16 && infoSize <= 64 && infoSize % 4 == 0) ||
        infoSize == 108 || infoSize == 124))
    fail("unknown BMP header size " + std::to_string(infoSize));
  if (infoSize == 12) {
    if (Le16(head + 22) != 1) fail("a BMP has one plane");
    return;
  }
  if (n < 50) return;
  const unsigned planes = Le16(head + 26), bpp = Le16(head + 28);
  if (planes != 1) fail("a BMP has one plane, this one says " + std::to_string(planes));
  if (infoSize < 40) return;
  const uint32_t compression = Le32(head + 30), colours = Le32(head + 46);
  if (bpp >= 1 && bpp <= 8 && colours > (1u << bpp))
    fail("a palette of " + std::to_string(colours) + " colours for " + std::to_string(bpp) +
         " bits a pixel");
  if ((compression == 1 || compression == 2) && int32_t(Le32(head + 22)) < 0)
    fail("run-length coded rows cannot be top-down");
}

void CheckHeaderSize(const std::string& path, const unsigned char* head, size_t n) {
  if (n >= 26 && head[0] == 'B' && head[1] == 'M') {
    CheckBmpHeader(path, head, n);
    const uint32_t infoSize = Le32(head + 14);
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes
      CheckImageSize(path, Le16(head + 18), Le16(head + 20));
    } else {
      // Negative heights mean top-down rows.
      const int64_t w = int32_t(Le32(head + 18));
      const int64_t h = int32_t(Le32(head + 22));
      CheckImageSize(path, w, h < 0 ? -h : h);
    }
    return;
  }
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 24 && std::equal(kPng, kPng + 8, head) && std::equal(head + 12, head + 16, "IHDR"))
    CheckImageSize(path, Be32(head + 16), Be32(head + 20));
}

ImageKind DetectKind(const unsigned char* head, size_t n) {
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') return ImageKind::Bmp;
  if (n >= 8 && std::equal(kPngSignature, kPngSignature + 8, head)) return ImageKind::Png;
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

bool IsPaddedRgb32Bmp(const unsigned char* head, size_t n) {
  return n >= 34 && head[0] == 'B' && head[1] == 'M' && Le32(head + 14) >= 40 &&
         Le16(head + 28) == 32 && Le32(head + 30) == 0;
}

}  // namespace gm::plat::image_detail
