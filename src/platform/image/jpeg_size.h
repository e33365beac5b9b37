// The picture size of a JPEG stream, read from its frame header before anything is decoded.
#pragma once

#include <cstddef>
#include <string>

namespace gm::plat::image_detail {

// Walks the JPEG markers of the whole file data[0..n) from its start to the frame header (SOFn)
// and checks its size and components against the limits, counting the coefficient buffers a
// progressive decoder keeps for the whole picture; a stream that ends or starts its scan before
// a frame header, or whose markers are broken, throws gm::Error naming name.
void CheckJpegHeader(const std::string& name, const unsigned char* data, size_t n);

}  // namespace gm::plat::image_detail
