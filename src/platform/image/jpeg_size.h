// The picture size of a JPEG stream, read from its frame header before anything is decoded.
#pragma once

#include <string>

struct SDL_RWops;

namespace gm::plat::image_detail {

// Walks the JPEG markers from the stream's start to the frame header (SOFn) and checks its size
// against the limits; a stream that ends or starts its scan before a frame header, or whose
// markers are broken, throws gm::Error naming name. Leaves the stream at an unspecified place.
void CheckJpegSize(const std::string& name, SDL_RWops* rw);

}  // namespace gm::plat::image_detail
