// Value conventions shared by the whole game: three-float vectors, 16-bit integer arithmetic that
// fails on overflow, and round-half-to-even.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/error.h"

namespace gm {

// A position or direction in scene units, y pointing up.
struct Vector {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector&, const Vector&) = default;
};

// 16-bit signed arithmetic: any result outside -32768..32767 throws OverflowError.
int16_t CheckedInt16(long long value, const char* what = "16-bit value");
inline int16_t Add16(int16_t a, int16_t b) {
  return CheckedInt16(static_cast<long long>(a) + b);
}
inline int16_t Sub16(int16_t a, int16_t b) {
  return CheckedInt16(static_cast<long long>(a) - b);
}
inline int16_t Mul16(int16_t a, int16_t b) {
  return CheckedInt16(static_cast<long long>(a) * b);
}

// "Nearest" everywhere in the game: to the nearest integer, halves to the even neighbour.
inline double RoundHalfEven(double v) {
  return std::nearbyint(v);
}  // default FE_TONEAREST
inline int32_t NearestInt32(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace gm
