#include "platform/image/image_limits.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/image/jpeg_size.h"
#include "platform/image/png_data.h"

namespace gm::plat::image_detail {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kBmpFileHeader = 14;

// The BMP info header sizes: the OS/2 core header (12), the OS/2 2.x header and its shortened
// forms (16 to 64), Windows' 40 and its 52- and 56-byte extensions, and the V4 and V5 headers.
bool IsKnownBmpHeaderSize(uint32_t infoSize) {
  return infoSize == 12 || (infoSize >= 16 && infoSize <= 64 && infoSize % 4 == 0) ||
         infoSize == 108 || infoSize == 124;
}

// The codings our decoders take: none, RLE8, RLE4 and bit fields (3, and Windows CE's 6). A
// JPEG or PNG inside a BMP is meant for printers, OS/2's 64-byte header calls 3 Huffman and 4
// RLE24, and anything else is no BMP a writer makes: decoders would read them as raw pixels.
void CheckBmpCompression(const std::string& path, const BmpHeader& bmp) {
  const uint32_t c = bmp.compression;
  if (bmp.infoSize == 64 && (c == 3 || c == 4))
    Fail(path, std::string("OS/2 ") + (c == 3 ? "Huffman" : "RLE24") +
                   "-coded BMP images are not supported");
  if (c == 4) Fail(path, "a BMP holding a JPEG (compression 4) is not supported");
  if (c == 5) Fail(path, "a BMP holding a PNG (compression 5) is not supported");
  if (c > 6) Fail(path, "unknown BMP compression " + std::to_string(c));
}

// Structure checks that need no pixel data: what no writer produces is refused here, before
// the decoder sees it, and so is a file that ends inside its headers. Metadata that decoders
// ignore (file size, image size, density) is not checked, since real writers get those wrong.
void CheckBmpHeader(const std::string& path, const unsigned char* data, size_t n) {
  if (n < kBmpFileHeader + 4) Fail(path, "the file is too short for a BMP header");
  const uint32_t infoSize = Le32(data + 14);
  if (!IsKnownBmpHeaderSize(infoSize))
    Fail(path, "unknown BMP header size " + std::to_string(infoSize));
  if (n < kBmpFileHeader + infoSize)
    Fail(path, "the file is too short for its " + std::to_string(infoSize) + "-byte BMP header");
  const BmpHeader bmp = ReadBmpHeader(data);
  if (infoSize == 12) {
    if (bmp.planes != 1) Fail(path, "a BMP has one plane");
    CheckImageSize(path, bmp.width, bmp.height);
    return;
  }
  CheckImageSize(path, bmp.width, bmp.height);
  if (bmp.planes != 1)
    Fail(path, "a BMP has one plane, this one says " + std::to_string(bmp.planes));
  CheckBmpCompression(path, bmp);
  if (bmp.bpp != 1 && bmp.bpp != 2 && bmp.bpp != 4 && bmp.bpp != 8 && bmp.bpp != 16 &&
      bmp.bpp != 24 && bmp.bpp != 32)
    Fail(path, "BMP pixels of " + std::to_string(bmp.bpp) + " bits are not supported");
  if (bmp.bpp >= 1 && bmp.bpp <= 8 && bmp.colours > (1u << bmp.bpp))
    Fail(path, "a palette of " + std::to_string(bmp.colours) + " colours for " +
                   std::to_string(bmp.bpp) + " bits a pixel");
  if ((bmp.compression == 1 || bmp.compression == 2) && bmp.topDown)
    Fail(path, "run-length coded rows cannot be top-down");
  // A 40-byte header keeps its bit masks after itself.
  const size_t masks = bmp.compression == 3 ? 12 : bmp.compression == 6 ? 16 : 0;
  if (infoSize == 40 && n < kBmpFileHeader + infoSize + masks)
    Fail(path, "the file is too short for its BMP colour masks");
}

void CheckPngHeader(const std::string& path, const unsigned char* data, size_t n) {
  // Signature, then the IHDR chunk: length, type, 13 bytes of data and its CRC.
  if (n < 33) Fail(path, "the file is too short for a PNG header");
  if (Be32(data + 8) != 13 || !std::equal(data + 12, data + 16, "IHDR"))
    Fail(path, "the PNG does not start with its IHDR header");
  CheckImageSize(path, Be32(data + 16), Be32(data + 20));
  // Every chunk up to IEND must lie inside the file: the decoder's reads past the end come back
  // empty without an error, and it would go on "reading" a chunk that claims gigabytes.
  for (size_t pos = 8; pos < n;) {
    if (n - pos < 12) Fail(path, "the PNG is cut off inside a chunk header");
    const uint64_t length = Be32(data + pos);
    if (length > n - pos - 12)
      Fail(path,
           "a PNG chunk of " + std::to_string(length) + " bytes runs past the end of the file");
    if (std::equal(data + pos + 4, data + pos + 8, "IEND")) return CheckPngData(path, data, n);
    pos += 12 + length;
  }
  Fail(path, "the PNG ends without its IEND chunk");
}

}  // namespace

void Fail(const std::string& name, const std::string& why) {
  throw Error("Cannot read image " + name + ": " + why);
}

void CheckImageSize(const std::string& path, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    Fail(path,
         "size " + std::to_string(width) + " x " + std::to_string(height) + " is not a picture");
  if (width > kMaxSide || height > kMaxSide || width * height * 4 > kMaxPixelBytes)
    Fail(path, "size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
}

void CheckHeader(const std::string& path, ImageKind kind, const unsigned char* data, size_t n) {
  switch (kind) {
    case ImageKind::Bmp:
      return CheckBmpHeader(path, data, n);
    case ImageKind::Png:
      return CheckPngHeader(path, data, n);
    case ImageKind::Jpeg:
      return CheckJpegHeader(path, data, n);
    case ImageKind::Unknown:
      break;
  }
  Fail(path, "not a BMP, PNG or JPEG picture");
}

ImageKind DetectKind(const unsigned char* data, size_t n) {
  if (n >= 2 && data[0] == 'B' && data[1] == 'M') return ImageKind::Bmp;
  if (n >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return ImageKind::Png;
  if (n >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

BmpHeader ReadBmpHeader(const unsigned char* data) {
  BmpHeader bmp;
  bmp.dataOffset = Le32(data + 10);
  bmp.infoSize = Le32(data + 14);
  if (bmp.infoSize == 12) {  // OS/2 core header: 16-bit sizes, rows bottom-up
    bmp.width = Le16(data + 18);
    bmp.height = Le16(data + 20);
    bmp.planes = Le16(data + 22);
    bmp.bpp = Le16(data + 24);
    return bmp;
  }
  bmp.width = int32_t(Le32(data + 18));
  const int64_t height = int32_t(Le32(data + 22));
  bmp.topDown = height < 0;  // negative heights mean top-down rows
  bmp.height = bmp.topDown ? -height : height;
  bmp.planes = Le16(data + 26);
  bmp.bpp = Le16(data + 28);
  if (bmp.infoSize >= 40) {
    bmp.compression = Le32(data + 30);
    bmp.colours = Le32(data + 46);
  }
  return bmp;
}

bool IsPaddedRgb32Bmp(const BmpHeader& bmp) {
  return bmp.infoSize >= 40 && bmp.bpp == 32 && bmp.compression == 0;
}

}  // namespace gm::plat::image_detail
