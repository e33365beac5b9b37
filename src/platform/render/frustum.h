// View-frustum planes from a row-vector view-projection matrix, and the box test used to cull
// chunks and dynamic frames (the far plane is the back clipping distance).
#pragma once

#include <array>

#include "platform/scene/scene.h"

namespace gm::plat {

class Frustum {
 public:
  explicit Frustum(const std::array<float, 16>& viewProj) {
    auto col = [&](int c, int r) { return viewProj[r * 4 + c]; };
    const int sign[6] = {1, -1, 1, -1, 1, -1};
    const int axis[6] = {0, 0, 1, 1, 2, 2};
    for (int p = 0; p < 6; ++p)
      for (int r = 0; r < 4; ++r) planes_[p][r] = col(3, r) + sign[p] * col(axis[p], r);
  }
  // False only when the box lies wholly outside one plane.
  bool Intersects(const Vec3& min, const Vec3& max) const {
    for (const auto& p : planes_) {
      float x = p[0] >= 0 ? max.x : min.x, y = p[1] >= 0 ? max.y : min.y,
            z = p[2] >= 0 ? max.z : min.z;
      if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
  }

 private:
  std::array<std::array<float, 4>, 6> planes_{};
};

}  // namespace gm::plat
