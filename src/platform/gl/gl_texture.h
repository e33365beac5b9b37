// Textures of CPU pixels for the current OpenGL context, and read-back into CPU pixels.
#pragma once

#include <cstdint>

namespace gm::plat {

// Uploads width x height 0xAARRGGBB pixels (top row first, rows packed tight) as level 0 of a new
// RGBA8 texture and returns its name. The texture is left bound to GL_TEXTURE_2D for the caller
// to set its filtering, wrapping and mipmaps.
uint32_t UploadArgbTexture(const uint32_t* argb, int width, int height);

// Level 0 of the texture bound to GL_TEXTURE_2D becomes RGBA8 holding width x height 0xAARRGGBB
// pixels (rows packed tight); null leaves its contents undefined.
void TexImageArgb(int width, int height, const uint32_t* argb);
// Replaces all of level 0 of the bound texture, which has width x height pixels.
void TexSubImageArgb(int width, int height, const uint32_t* argb);
// Reads a rectangle of the bound read framebuffer as 0xAARRGGBB pixels, bottom row first, rows
// packed tight (pack alignment 4, no row length).
void ReadPixelsArgb(int x, int y, int width, int height, uint32_t* argb);

}  // namespace gm::plat
