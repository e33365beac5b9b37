#include "platform/gl/gl_texture.h"

#include <vector>

#include "platform/gl/gl_api.h"

namespace gm::plat {

namespace {

#if GM_GL_ES
// OpenGL ES (and WebGL) has no BGRA pixel transfers: 0xAARRGGBB words travel as R, G, B, A bytes
// with red and blue swapped on the CPU.
uint32_t SwapRedBlue(uint32_t p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

std::vector<uint32_t> SwappedCopy(const uint32_t* argb, size_t count) {
  std::vector<uint32_t> out(argb, argb + count);
  for (uint32_t& p : out) p = SwapRedBlue(p);
  return out;
}
#endif

}  // namespace

uint32_t UploadArgbTexture(const uint32_t* argb, int width, int height) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows go up top row first, so texture row t = 0 is the picture's top edge.
  TexImageArgb(width, height, argb);
  return tex;
}

void TexImageArgb(int width, int height, const uint32_t* argb) {
#if GM_GL_ES
  std::vector<uint32_t> rgba;
  if (argb) rgba = SwappedCopy(argb, size_t(width) * height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               argb ? rgba.data() : nullptr);
#else
  // 0xAARRGGBB words are B, G, R, A bytes in memory on little-endian machines; the packed type
  // says so on any machine.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               argb);
#endif
}

void TexSubImageArgb(int width, int height, const uint32_t* argb) {
#if GM_GL_ES
  const std::vector<uint32_t> rgba = SwappedCopy(argb, size_t(width) * height);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  argb);
#endif
}

void ReadPixelsArgb(int x, int y, int width, int height, uint32_t* argb) {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
#if GM_GL_ES
  // RGBA bytes are the one read-back format every ES implementation must take.
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, argb);
  for (size_t i = 0, n = size_t(width) * height; i < n; ++i) argb[i] = SwapRedBlue(argb[i]);
#else
  glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
#endif
}

}  // namespace gm::plat
