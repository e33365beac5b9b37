// The scene's maths in one place: 4 x 4 matrices for row vectors, vector, box and colour helpers.
// Vector helpers come in float (the renderer's per-vertex work, where every bit of a position
// reaches the screen and must match what was drawn before) and double (the frame's orientation
// code, which normalises user input of any size) variants: they round differently, so each keeps
// the precision its callers have always used.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/vb.h"

namespace gm::plat {

using Vec3 = gm::Vector;

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row-major
  float& at(int r, int c) { return m[r * 4 + c]; }
  float at(int r, int c) const { return m[r * 4 + c]; }
  static Matrix4 Identity() { return {}; }
  static Matrix4 Translation(float x, float y, float z);
  static Matrix4 Scale(float sx, float sy, float sz);
  // A rotation about an axis through the origin (normalised here; a zero axis throws gm::Error).
  // Left-handed: a positive angle about +y turns +x toward -z.
  static Matrix4 Rotation(float ax, float ay, float az, float radians);
  // a * b: apply a first, then b (row vectors).
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
  Vec3 TransformPoint(const Vec3& p) const;      // p * M, translation included
  Vec3 TransformDirection(const Vec3& d) const;  // d * M without the translation row
  Vec3 Translation() const { return {m[12], m[13], m[14]}; }
  void SetTranslation(const Vec3& t);
  // Throws gm::Error when the matrix is singular (e.g. a zero scale).
  Matrix4 Inverse() const;
};

// Whether two matrices hold the same bits (a change of sign of a zero counts as a change; NaN
// entries equal themselves), as a cache compares a transform with the one it last read.
inline bool SameBits(const Matrix4& a, const Matrix4& b) {
  // Entry by entry through memcpy, as std::bit_cast would (the browser build's C++ library has
  // no bit_cast yet).
  for (size_t i = 0; i < a.m.size(); ++i) {
    uint32_t x = 0, y = 0;
    std::memcpy(&x, &a.m[i], sizeof x);
    std::memcpy(&y, &b.m[i], sizeof y);
    if (x != y) return false;
  }
  return true;
}

// --- vectors, in float ---
inline Vec3 Sub(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const Vec3& v) {
  return std::sqrt(Dot(v, v));
}

// --- vectors, in double ---
inline double DotInDouble(const Vec3& a, const Vec3& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
// v as a unit vector (computed in double), or false when v is zero or not finite.
inline bool NormaliseInDouble(Vec3& v) {
  const double len = std::sqrt(DotInDouble(v, v));
  if (!(len > 1e-30) || !std::isfinite(len)) return false;
  v = {float(v.x / len), float(v.y / len), float(v.z / len)};
  return true;
}

// --- axis-aligned boxes, as a min and a max corner ---
inline Vec3 MinOf(const Vec3& a, const Vec3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline Vec3 MaxOf(const Vec3& a, const Vec3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
// Grows [min, max] to hold [lo, hi] (a point: lo = hi).
inline void GrowBox(Vec3& min, Vec3& max, const Vec3& lo, const Vec3& hi) {
  min = MinOf(min, lo);
  max = MaxOf(max, hi);
}
inline Vec3 BoxCentre(const Vec3& min, const Vec3& max) {
  return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
}
// The world box of a local box [lo, hi] under a transform: its eight corners, transformed.
inline void TransformBox(const Matrix4& w, Vec3& lo, Vec3& hi) {
  Vec3 mn{0, 0, 0}, mx{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const Vec3 p =
        w.TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    if (i == 0) {
      mn = mx = p;
    } else {
      GrowBox(mn, mx, p, p);
    }
  }
  lo = mn;
  hi = mx;
}

// --- colours ---
struct ColorRGBA {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};
// One 8-bit channel of a packed 0xAARRGGBB colour (shift 16 red, 8 green, 0 blue) as 0..1.
inline float PackedChannel(uint32_t packed, int shift) {
  return ((packed >> shift) & 0xFF) / 255.0f;
}
// 0x00RRGGBB (or 0xAARRGGBB: a non-zero top byte is the alpha) to floats.
inline ColorRGBA ColorFromPacked(uint32_t packed) {
  const uint32_t a = packed >> 24;
  return {PackedChannel(packed, 16), PackedChannel(packed, 8), PackedChannel(packed, 0),
          a ? a / 255.0f : 1.0f};
}
// A 0..1 channel as a byte, clamped (NaN as 0) and rounded to the nearest.
inline uint8_t UnitToByte(float v) {
  if (!(v > 0)) return 0;  // NaN too
  return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255));
}

}  // namespace gm::plat
