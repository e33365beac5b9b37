#include "platform/gl/gl_texture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gl/gl_context.h"

namespace gm::plat {
namespace {

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1) return false;
  return true;
}

using TextureTest = GlContextTest;

// Rows are read tight and top row first whatever unpack state an earlier upload left, and the
// new texture stays bound for the caller's settings.
TEST_F(TextureTest, UploadKeepsPixelsAndRowsAndLeavesTheTextureBound) {
  const int w = 3, h = 2;  // odd width: rows of 12 bytes
  const std::vector<uint32_t> argb = {0xFF102030u, 0x80405060u, 0x00708090u,
                                      0xFFA0B0C0u, 0x7FD0E0F0u, 0x01020304u};
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  uint32_t tex = UploadArgbTexture(argb.data(), w, h);
  ASSERT_NE(tex, 0u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), tex);
  std::vector<uint32_t> back(argb.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, back.data());
  for (size_t i = 0; i < argb.size(); ++i)
    EXPECT_TRUE(Near(back[i], argb[i])) << "pixel " << i << ": " << std::hex << back[i];
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, &tex);
}

}  // namespace
}  // namespace gm::plat
