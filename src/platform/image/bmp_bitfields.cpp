#include "platform/image/bmp_bitfields.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/core/error.h"
#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error("Cannot read image " + path + ": " + why);
}

// One channel: its mask, where it starts and its largest value.
struct Channel {
  uint32_t mask = 0, shift = 0, max = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (m) {
      shift = static_cast<uint32_t>(std::countr_zero(m));
      max = m >> shift;
    }
  }
  // The channel scaled to 0..255, rounded; `absent` when the mask is empty.
  uint32_t Get(uint32_t px, uint32_t absent) const {
    if (!mask) return absent;
    const uint64_t v = (px & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
  }
};

}  // namespace

std::optional<Image> DecodeBitfieldBmp(const std::string& path, const unsigned char* head,
                                       size_t n) {
  if (n < 54 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
  const uint32_t infoSize = Le32(head + 14);
  const uint32_t compression = Le32(head + 30);
  const unsigned bpp = head[28] | head[29] << 8;
  if (infoSize < 40 || (compression != 3 && compression != 6) || (bpp != 16 && bpp != 32))
    return std::nullopt;
  const int64_t width = int32_t(Le32(head + 18));
  const int64_t rawHeight = int32_t(Le32(head + 22));
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  CheckImageSize(path, width, height);
  const uint64_t dataOffset = Le32(head + 10);

  // The masks follow a 40-byte header; larger headers hold them at the same place.
  const size_t maskCount = (compression == 6 || infoSize >= 56) ? 4 : 3;
  const size_t masksEnd = 54 + 4 * maskCount;
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open the file");
  in.seekg(0, std::ios::end);
  const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
  const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
  if (dataOffset < 14 + 40 || dataOffset < masksEnd)
    Fail(path, "the pixel data starts inside the header");
  if (dataOffset + stride * height > fileSize) Fail(path, "the file is truncated");

  std::vector<unsigned char> file(static_cast<size_t>(dataOffset + stride * height));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size())))
    Fail(path, "the file is truncated");
  const Channel r(Le32(&file[54])), g(Le32(&file[58])), b(Le32(&file[62]));
  const Channel a(maskCount == 4 ? Le32(&file[66]) : 0);
  if (!r.mask && !g.mask && !b.mask) Fail(path, "the colour masks are empty");
  const uint32_t masks[4] = {r.mask, g.mask, b.mask, a.mask};
  uint32_t seen = 0;
  for (uint32_t m : masks) {
    if (m & seen) Fail(path, "the colour masks overlap");
    if (m && ((m >> std::countr_zero(m)) & ((m >> std::countr_zero(m)) + 1)))
      Fail(path, "a colour mask is not one run of bits");
    if (bpp == 16 && (m >> 16)) Fail(path, "a colour mask is wider than the pixel");
    seen |= m;
  }

  Image img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.argb.resize(static_cast<size_t>(width * height));
  for (int64_t y = 0; y < height; ++y) {
    const int64_t fileRow = rawHeight < 0 ? y : height - 1 - y;  // bottom-up unless negative
    const unsigned char* row = &file[dataOffset + fileRow * stride];
    for (int64_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * (bpp / 8);
      const uint32_t px = bpp == 16 ? uint32_t(p[0] | p[1] << 8) : Le32(p);
      img.argb[static_cast<size_t>(y * width + x)] =
          a.Get(px, 255) << 24 | r.Get(px, 0) << 16 | g.Get(px, 0) << 8 | b.Get(px, 0);
    }
  }
  return img;
}

}  // namespace gm::plat::image_detail
