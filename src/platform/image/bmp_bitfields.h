// Our own decoder for uncompressed BMPs whose pixels are packed by bit masks (BI_BITFIELDS and
// BI_ALPHABITFIELDS, 16 or 32 bits a pixel). SDL only takes masks it has a pixel format for;
// exporters write others (green in 0x00000FF0, 10-bit channels), and those must load too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/image/image.h"
#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

struct BitfieldLayout {
  int64_t width = 0, height = 0;
  bool topDown = false;
  unsigned bpp = 0;
  uint64_t dataOffset = 0, stride = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha (zero: none)
  uint64_t BytesNeeded() const { return dataOffset + stride * static_cast<uint64_t>(height); }
};

// When bmp, read from head (the file's first n bytes, whose header passed CheckHeader: its size
// is within the limits), is a bit-field BMP of 16 or 32 bits a pixel, returns its layout;
// otherwise nothing, for SDL to decode. Inconsistent headers (masks that overlap or are not one
// run of bits, pixel data inside the header) throw gm::Error naming name.
std::optional<BitfieldLayout> ParseBitfieldBmp(const std::string& name, const BmpHeader& bmp,
                                               const unsigned char* head, size_t n);

// Decodes the pixels; file holds the first `size` bytes of the file, which must reach
// layout.BytesNeeded() (else a truncated-file gm::Error).
Image DecodeBitfieldPixels(const std::string& name, const BitfieldLayout& layout,
                           const unsigned char* file, size_t size);

}  // namespace gm::plat::image_detail
