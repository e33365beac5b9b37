#include "platform/gl/gl_texture.h"

#include <epoxy/gl.h>

namespace gm::plat {

uint32_t UploadArgbTexture(const uint32_t* argb, int width, int height) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows go up top row first, so texture row t = 0 is the picture's top edge.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb);
  return tex;
}

}  // namespace gm::plat
