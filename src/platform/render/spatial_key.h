// The key of the cell of a uniform 3D grid that holds a box's centre: 21 bits per axis, cells
// past the grid's reach clamped to its edge. Any box maps to some cell: scene data may hold
// coordinates that overflow to infinity or become NaN in a transform (a mesh at 3e38 scaled by
// 3), and a NaN centre is filed in the middle cell instead of being converted to an integer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/scene/maths.h"

namespace gm::plat {

inline constexpr double kSpatialKeyReach = 1048575;  // cells either side of the origin

inline uint64_t SpatialKey(const Vec3& min, const Vec3& max, float cellSize) {
  auto cell = [cellSize](float lo, float hi) {
    double c = std::floor((static_cast<double>(lo) + hi) * 0.5 / cellSize);
    c = std::isnan(c) ? 0.0 : std::clamp(c, -kSpatialKeyReach, kSpatialKeyReach);
    return static_cast<uint64_t>(static_cast<int64_t>(c) + 1048576) & 0x1FFFFF;
  };
  return (cell(min.x, max.x) << 42) | (cell(min.y, max.y) << 21) | cell(min.z, max.z);
}

}  // namespace gm::plat
