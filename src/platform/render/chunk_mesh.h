// A static chunk's mesh: the world-space triangles of its members laid out for drawing, one range
// per texture and within it runs by the way the triangles face. A pure function of the triangles
// (no GL): the renderer uploads the vertices, and keeps the layout to choose what it draws.
#pragma once

#include <vector>

#include "platform/render/geometry.h"

namespace gm::plat {

struct ChunkLayout {
  // A texture's triangles, in runs by the way they face: an axis-aligned triangle faces the eye
  // only from the side its normal points to, so each of the six axis runs is sorted by its
  // plane and the triangles facing the eye form a suffix of it; the last run holds the others,
  // always drawn.
  struct Facing {
    int first = 0, count = 0;  // in vertices
    // Per triangle (axis runs only): descending for +axis runs, ascending for -axis runs.
    std::vector<float> planes;
  };
  static constexpr int kFacings = 7;  // +x, -x, +y, -y, +z, -z, other
  static constexpr int kOtherFacing = kFacings - 1;
  struct Range {
    TexturePtr texture;
    int first = 0, count = 0;
    Facing facings[kFacings];
    bool white = false;  // every vertex's colour is opaque white
  };
  std::vector<Range> ranges;
  int triangles = 0;
};

struct ChunkMesh {
  ChunkLayout layout;
  std::vector<GLVertex> vertices;
};

// Lays out a chunk's triangles. Triangles that a later one repeats exactly (the same three
// positions in the same order, such as the two faces where two wall blocks meet) are left out:
// the later one paints the same pixels at the same depth after them.
ChunkMesh BuildChunkMesh(const WorldGeometry& geo);

}  // namespace gm::plat
