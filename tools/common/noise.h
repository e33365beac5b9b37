// Tile-aware value noise: the lattice wraps with the given period, so a texture built from it
// repeats without a seam when its size is a multiple of the period.
#pragma once

#include <cmath>
#include <cstdint>

namespace gmtools {

// A well-mixed 32-bit hash of a lattice point and a seed.
inline uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Uniform in [0, 1).
inline float Hash01(int x, int y, uint32_t seed) {
  return (Hash(x, y, seed) >> 8) / 16777216.f;
}

// Smooth value noise in [0, 1) at (x, y), lattice period `period` cells in both directions;
// (x, y) are in lattice cells.
inline float ValueNoise(float x, float y, int period, uint32_t seed) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const auto wrap = [period](int v) { return ((v % period) + period) % period; };
  const int xa = wrap(x0), xb = wrap(x0 + 1), ya = wrap(y0), yb = wrap(y0 + 1);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = Hash01(xa, ya, seed) + (Hash01(xb, ya, seed) - Hash01(xa, ya, seed)) * sx;
  const float bot = Hash01(xa, yb, seed) + (Hash01(xb, yb, seed) - Hash01(xa, yb, seed)) * sx;
  return top + (bot - top) * sy;
}

// Fractal noise over a picture of `size` pixels: `octaves` layers starting at `basePeriod`
// lattice cells across the picture, each twice as fine and half as strong. Result in [0, 1).
inline float Fbm(float px, float py, int size, int basePeriod, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < octaves; ++o) {
    const float scale = float(period) / float(size);
    sum += amp * ValueNoise(px * scale, py * scale, period, seed + uint32_t(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  return sum / norm;
}

}  // namespace gmtools
