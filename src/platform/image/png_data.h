// The image data of a PNG, checked before the decoder sees it: the decoder reports a cut-off or
// corrupt stream only as "Error reading the PNG file", and some cuts it fills with black.
#pragma once

#include <cstddef>
#include <string>

namespace gm::plat::image_detail {

// For a PNG whose chunks CheckHeader walked: the IHDR fields name a depth and colour type PNG
// has, every chunk's CRC matches, and the IDAT chunks inflate to at least the bytes the picture's
// rows need. Throws gm::Error naming path and what is wrong.
void CheckPngData(const std::string& path, const unsigned char* data, size_t n);

}  // namespace gm::plat::image_detail
