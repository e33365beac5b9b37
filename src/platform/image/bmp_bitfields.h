// Our own decoder for uncompressed BMPs whose pixels are packed by bit masks (BI_BITFIELDS and
// BI_ALPHABITFIELDS, 16 or 32 bits a pixel). SDL only takes masks it has a pixel format for;
// exporters write others (green in 0x00000FF0, 10-bit channels), and those must load too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/image/image.h"

namespace gm::plat::image_detail {

// When head (the file's first n bytes, at least 54 for a decision) starts a bit-field BMP of 16
// or 32 bits a pixel, decodes the file and returns the picture; otherwise returns nothing so that
// SDL decodes it. A truncated or inconsistent bit-field file throws gm::Error naming path.
std::optional<Image> DecodeBitfieldBmp(const std::string& path, const unsigned char* head,
                                       size_t n);

}  // namespace gm::plat::image_detail
