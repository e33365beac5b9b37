// An OpenGL framebuffer object with a colour texture and a depth buffer: the pixels of an
// off-screen surface that a 3D device renders into. Made and used with its window's context
// current.
#pragma once

#include <cstdint>
#include <vector>

namespace gm::plat {

class Framebuffer {
 public:
  // Throws gm::Error when the driver refuses the size or the attachments.
  Framebuffer(int width, int height);
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  uint32_t Fbo() const { return fbo_; }
  uint32_t ColorTexture() const { return color_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels as 0xAARRGGBB, top row first.
  std::vector<uint32_t> Read() const;
  // Replaces the pixels (0xAARRGGBB, top row first, Width() x Height()).
  void Write(const std::vector<uint32_t>& argbTopDown);

 private:
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace gm::plat
