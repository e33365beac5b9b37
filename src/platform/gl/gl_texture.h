// Textures of CPU pixels for the current OpenGL context.
#pragma once

#include <cstdint>

namespace gm::plat {

// Uploads width x height 0xAARRGGBB pixels (top row first, rows packed tight) as level 0 of a new
// RGBA8 texture and returns its name. The texture is left bound to GL_TEXTURE_2D for the caller
// to set its filtering, wrapping and mipmaps.
uint32_t UploadArgbTexture(const uint32_t* argb, int width, int height);

}  // namespace gm::plat
