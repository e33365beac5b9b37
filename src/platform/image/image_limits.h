// Size limits for decoded pictures, checked from the file's own header before decoding where
// the format allows it, so that a forged header never makes us allocate gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gm::plat::image_detail {

inline constexpr int64_t kMaxSide = 16384;
inline constexpr int64_t kMaxPixelBytes = int64_t(256) << 20;  // 256 MiB of ARGB pixels

// Throws gm::Error naming path when width x height is over the limits (or not positive).
void CheckImageSize(const std::string& path, int64_t width, int64_t height);

// The formats we decode. Everything else is refused before any decoder sees it: SDL2_image's
// less used loaders (XCF, PCX, TGA...) trust their headers' sizes.
enum class ImageKind { Bmp, Png, Jpeg, Unknown };
ImageKind DetectKind(const unsigned char* head, size_t n);

// Reads the picture size from the first bytes of a BMP or PNG file and checks it, and refuses
// BMP headers whose structure is impossible (header size, planes, palette size, top-down RLE);
// other formats (and headers too short to tell) pass, for the decoder to judge.
void CheckHeaderSize(const std::string& path, const unsigned char* head, size_t n);

// True for a 32-bit BMP without bit fields: its fourth byte is padding, not alpha, whatever it
// holds, so the picture is opaque.
bool IsPaddedRgb32Bmp(const unsigned char* head, size_t n);

}  // namespace gm::plat::image_detail
