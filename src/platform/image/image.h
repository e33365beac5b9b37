// Pictures from files through SDL2_image (BMP and whatever else it reads). Untrusted files
// never crash: a missing, truncated or garbage file throws gm::Error naming it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::plat {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
};

Image LoadImageFile(const std::string& path);
// Writes a 24-bit BMP or a PNG (by the path's extension); for screenshots and generated art.
void SaveImageFile(const std::string& path, const Image& image);

}  // namespace gm::plat
