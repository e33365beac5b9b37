// 4x4 matrices in the row-vector convention: p' = p * M, the translation in the bottom row.
#include <cmath>

#include "platform/core/error.h"
#include "platform/scene/scene.h"

namespace gm::plat {

// Builds, multiplies, applies and inverts 4x4 float transforms. The product a * b applies a first,
// then b: Translation(1, 0, 0) * Scale(2, 2, 2) sends the origin to (2, 0, 0), the reverse order
// to (1, 0, 0). The builders set only the cells they need and rely on a new Matrix4 being the
// identity. Rotation and Inverse work in double and round to float at the end.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
      r.at(i, j) = s;
    }
  }
  return r;
}

Matrix4 Matrix4::Translation(float x, float y, float z) {
  Matrix4 r;
  r.SetTranslation({x, y, z});
  return r;
}

Matrix4 Matrix4::Scale(float sx, float sy, float sz) {
  Matrix4 r;
  r.at(0, 0) = sx;
  r.at(1, 1) = sy;
  r.at(2, 2) = sz;
  return r;
}

Matrix4 Matrix4::Rotation(float ax, float ay, float az, float radians) {
  const double len = std::sqrt(double(ax) * ax + double(ay) * ay + double(az) * az);
  // The negated comparison also refuses a NaN length, which len <= 0 would let through.
  if (!(len > 0) || !std::isfinite(len)) throw Error("AddRotation: the rotation axis is zero");
  const double x = ax / len, y = ay / len, z = az / len;
  const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  // The transpose of the right-handed column-vector rotation: with row vectors in a left-handed
  // frame this turns +x toward -z for a positive angle about +y.
  const double rows[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                             {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                             {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
  Matrix4 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.at(i, j) = static_cast<float>(rows[i][j]);
  return r;
}

// Ignores the fourth column and never divides by w, so the result is right only when that column
// is 0, 0, 0, 1.
Vec3 Matrix4::TransformPoint(const Vec3& p) const {
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
          p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Leaves out the bottom row, so translation has no effect; scale still changes the length.
Vec3 Matrix4::TransformDirection(const Vec3& d) const {
  return {d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
          d.x * m[2] + d.y * m[6] + d.z * m[10]};
}

void Matrix4::SetTranslation(const Vec3& t) {
  m[12] = t.x;
  m[13] = t.y;
  m[14] = t.z;
}

Matrix4 Matrix4::Inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = at(i, j);
      a[i][j + 4] = (i == j) ? 1 : 0;
    }
  }
  // Each pass turns one left column into the identity's, so the right half ends as the inverse.
  // For Translation(5, 0, 0), the bottom row loses 5 times row 0 and its right half starts with
  // -5.
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (!(std::fabs(a[pivot][col]) > 1e-30)) throw Error("Matrix inverse: the matrix is singular");
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[col][j], a[pivot][j]);
    const double inv = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0) continue;
      // Copied first, because the loop below overwrites a[r][col] while later columns still need
      // the factor.
      const double f = a[r][col];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
    }
  }
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.at(i, j) = static_cast<float>(a[i][j + 4]);
  return r;
}

}  // namespace gm::plat
