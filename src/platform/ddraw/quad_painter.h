// Draws a texture as an axis-aligned rectangle into the bound framebuffer: text images and
// CPU pixels copied onto GL surfaces. One painter per GL context (see PainterFor).
#pragma once

#include <cstdint>
#include <memory>

namespace gm::plat {

class GLWindow;

struct QuadRect {
  float left = 0, top = 0, width = 0, height = 0;  // pixels, top-left origin
};

class QuadPainter {
 public:
  QuadPainter();
  ~QuadPainter();
  // Draws texture over dest of a target targetW x targetH pixels. vTop and vBottom are the
  // texture's t at the rectangle's top and bottom edge (0 and 1 for images stored top row
  // first, 1 and 0 for framebuffer textures). blend: alpha blending over what is there.
  void Draw(uint32_t texture, const QuadRect& dest, int targetW, int targetH, float vTop,
            float vBottom, bool blend, bool linear);

 private:
  uint32_t program_ = 0, vao_ = 0;
  int rectLoc_ = -1, texRectLoc_ = -1, samplerLoc_ = -1;
};

// The painter of a window's context (made on first use; the context must be current).
QuadPainter& PainterFor(GLWindow& window);

// Uploads 0xAARRGGBB pixels (top row first) as a new RGBA texture; returns its name.
uint32_t UploadTexture(const uint32_t* argb, int width, int height);

}  // namespace gm::plat
