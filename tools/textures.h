// The fifteen wall and floor materials, drawn procedurally at 128 x 128 so that each repeats
// without a seam. Texture 2 (grey stone blocks) is the default wall, texture 3 (oak planks) the
// default floor.
#pragma once

#include "common/raster.h"

namespace gmtools {

constexpr int kTextureSize = 128;
constexpr int kTextureCount = 15;

// Material number 1..15.
Raster PaintMaterial(int number);
// The same material as the faces that cross it should show: shaded darker and shifted by half
// a tile, so that two faces meeting at a corner read as two surfaces.
Raster CrossingFace(const Raster& material);
// A box-filtered copy at half the size (the menu's 64 x 64 thumbnails).
Raster HalfSize(const Raster& img);

}  // namespace gmtools
