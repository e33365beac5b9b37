// Draws a canvas over the whole drawable (or a part of it) of the current OpenGL context, leaving
// the GL state as it found it (the display layer shares the context).
#pragma once

#include <cstdint>

#include "platform/forms/canvas.h"

namespace gm::forms {

class GlPainter {
 public:
  GlPainter();   // the window's context must be current
  ~GlPainter();  // likewise
  GlPainter(const GlPainter&) = delete;
  GlPainter& operator=(const GlPainter&) = delete;

  void Draw(const Canvas& canvas, int drawableWidth, int drawableHeight) {
    Draw(canvas, 0, 0, drawableWidth, drawableHeight);
  }
  // Draws it into one rectangle of the drawable (GL window coordinates, from the bottom left).
  void Draw(const Canvas& canvas, int x, int y, int width, int height);

 private:
  uint32_t program_ = 0, vao_ = 0, texture_ = 0;
};

// Reads the default framebuffer's pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> ReadDefaultFramebuffer(int width, int height);

}  // namespace gm::forms
