/*
 * Decodes 16- and 32-bit BMPs whose channels are picked out by bit masks. ParseBitfieldBmp turns
 * the header into a layout, or returns nothing for other kinds of BMP, and DecodeBitfieldPixels
 * reads the pixels through that layout. The masks are checked only while parsing, so a layout
 * should come from there; the file's length is checked when decoding.
 */
#include "platform/image/bmp_bitfields.h"

#include <bit>

#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

namespace {

// One channel: its mask, where it starts and its largest value.
struct Channel {
  uint32_t mask = 0, shift = 0, max = 0;
  // Mask 0x00000FF0 gives shift 4 and max 255.
  explicit Channel(uint32_t m) : mask(m) {
    if (m) {
      shift = static_cast<uint32_t>(std::countr_zero(m));
      max = m >> shift;
    }
  }
  // The channel scaled to 0..255, rounded; `absent` when the mask is empty.
  uint32_t Get(uint32_t px, uint32_t absent) const {
    // An empty mask has max 0, so this return also prevents a division by zero below.
    if (!mask) return absent;
    const uint64_t v = (px & mask) >> shift;
    // Half of max is added to round: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132. A wide
    // channel times 255 needs the 64 bits.
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
  }
};

}  // namespace

std::optional<BitfieldLayout> ParseBitfieldBmp(const std::string& name, const BmpHeader& bmp,
                                               const unsigned char* head, size_t n) {
  const uint32_t compression = bmp.compression;
  const unsigned bpp = bmp.bpp;
  if (bmp.infoSize < 40 || (compression != 3 && compression != 6) || (bpp != 16 && bpp != 32))
    return std::nullopt;
  BitfieldLayout l;
  l.bpp = bpp;
  l.width = bmp.width;
  l.height = bmp.height;
  l.topDown = bmp.topDown;
  l.dataOffset = bmp.dataOffset;
  // Rows are padded to 4 bytes: three 16-bit pixels take 48 bits, so (48 + 31) / 32 * 4 = 8.
  l.stride = (static_cast<uint64_t>(l.width) * bpp + 31) / 32 * 4;

  // The masks follow a 40-byte header; larger headers hold them at the same place.
  const size_t maskCount = (compression == 6 || bmp.infoSize >= 56) ? 4 : 3;
  // 54 is the 14-byte file header plus 40, so three masks end at 66 and four at 70.
  const size_t masksEnd = 54 + 4 * maskCount;
  if (n < masksEnd) Fail(name, "the file is truncated");
  if (l.dataOffset < masksEnd) Fail(name, "the pixel data starts inside the header");
  for (size_t i = 0; i < maskCount; ++i) l.masks[i] = Le32(head + 54 + 4 * i);
  if (!l.masks[0] && !l.masks[1] && !l.masks[2]) Fail(name, "the colour masks are empty");
  uint32_t seen = 0;
  for (uint32_t m : l.masks) {
    if (m & seen) Fail(name, "the colour masks overlap");
    const uint32_t run = m ? m >> std::countr_zero(m) : 0;
    // Adding 1 to an unbroken run clears all its bits: 0111 & 1000 is 0, but 1011 & 1100 leaves
    // 1000.
    if (run & (run + 1)) Fail(name, "a colour mask is not one run of bits");
    if (bpp == 16 && (m >> 16)) Fail(name, "a colour mask is wider than the pixel");
    seen |= m;
  }
  return l;
}

Image DecodeBitfieldPixels(const std::string& name, const BitfieldLayout& l,
                           const unsigned char* file, size_t size) {
  // This one check keeps every row read below inside the file.
  if (size < l.BytesNeeded()) Fail(name, "the file is truncated");
  const Channel r(l.masks[0]), g(l.masks[1]), b(l.masks[2]), a(l.masks[3]);
  Image img;
  img.width = static_cast<int>(l.width);
  img.height = static_cast<int>(l.height);
  img.argb.resize(static_cast<size_t>(l.width * l.height));
  const size_t bytesPerPixel = l.bpp / 8;
  for (int64_t y = 0; y < l.height; ++y) {
    const int64_t fileRow = l.topDown ? y : l.height - 1 - y;  // bottom-up unless negative
    const unsigned char* row = file + l.dataOffset + static_cast<uint64_t>(fileRow) * l.stride;
    uint32_t* out = &img.argb[static_cast<size_t>(y * l.width)];
    for (int64_t x = 0; x < l.width; ++x) {
      const unsigned char* p = row + x * bytesPerPixel;
      const uint32_t px = l.bpp == 16 ? uint32_t(p[0] | p[1] << 8) : Le32(p);
      // Without an alpha mask, pixels come out opaque; a missing colour reads as 0.
      out[x] = a.Get(px, 255) << 24 | r.Get(px, 0) << 16 | g.Get(px, 0) << 8 | b.Get(px, 0);
    }
  }
  return img;
}

}  // namespace gm::plat::image_detail
