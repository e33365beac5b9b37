// texgen OUT_GRAPHICS_DIR OUT_UI_DIR
// Writes wall1.bmp .. wall15.bmp, the crossing-face forms wall2B, 4B, 5B, 6B and 8B, and the
// menu's 64 x 64 thumbnails thumb1.bmp .. thumb15.bmp.
#include <cstdio>
#include <exception>
#include <string>

#include "textures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: texgen OUT_GRAPHICS_DIR OUT_UI_DIR\n");
    return 2;
  }
  const std::string graphics = argv[1], ui = argv[2];
  try {
    for (int n = 1; n <= gmtools::kTextureCount; ++n) {
      const gmtools::Raster img = gmtools::PaintMaterial(n);
      const std::string num = std::to_string(n);
      gmtools::WriteBmp24(graphics + "/wall" + num + ".bmp", img);
      if (n == 2 || n == 4 || n == 5 || n == 6 || n == 8)
        gmtools::WriteBmp24(graphics + "/wall" + num + "B.bmp", gmtools::CrossingFace(img));
      gmtools::WriteBmp24(ui + "/thumb" + num + ".bmp", gmtools::HalfSize(img));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "texgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
