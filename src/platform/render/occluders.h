// A static chunk's triangles as occluders: convex planar polygons, each the union of triangles
// that lie in one axis-aligned plane, face the same way and meet along edges with the very same
// end points (the two triangles of a wall face, the faces of a straight run of walls). Merged,
// a run of faces hides what lies behind it across the seams between them; the occlusion buffer
// only counts a cell as hidden when one polygon covers all of it. Other triangles stay single.
// Winding is kept: a polygon is seen from the side its triangles are.
#pragma once

#include <vector>

#include "platform/render/geometry.h"

namespace gm::plat {

struct OccluderSet {
  std::vector<Vec3> points;  // the polygons' corners, one polygon after another
  std::vector<int> starts;   // polygon i is points [starts[i], starts[i + 1]); one extra entry
  int Polygons() const { return starts.empty() ? 0 : static_cast<int>(starts.size()) - 1; }
};

// Polygons smaller than this (in square scene units) are left out: they hide too little for
// the cost of drawing them into the occlusion buffer each frame (a coin's faces, say).
inline constexpr double kMinOccluderArea = 64;

// The occluders of a list of triangles (three vertices each).
OccluderSet MakeOccluders(const std::vector<GLVertex>& triangles);

}  // namespace gm::plat
