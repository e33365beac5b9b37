// What every renderer in the benchmarks is shown, ours and the peers alike: the camera path (the
// eye at the maze's middle, 25 units up, looking along +z and turning 0.03 rad before each frame,
// as the steering turns the player on the spot; a positive turn about +y turns +z toward +x),
// 20 warm-up frames, then 120 timed ones; planes 1 and 1000, the smaller side's half-field 0.5
// at distance 1, linear fog from 520 to 1000 in the background colour, and the game's lights
// (white ambient and a white point light). Plain C++ only: the peers include it without the
// project's libraries.
#pragma once

#include <cstdint>

namespace bench_view {

constexpr int kWarmUp = 20, kFrames = 120;
constexpr float kTurn = 0.03f, kEyeHeight = 25, kNear = 1, kFar = 1000, kHalfField = 0.5f;
constexpr float kFogStart = 520, kFogEnd = 1000;
constexpr uint32_t kBackgroundRgb = 0x147DC8;
constexpr float kBackground[3] = {20 / 255.0f, 125 / 255.0f, 200 / 255.0f};
static_assert(kBackgroundRgb == (20u << 16 | 125u << 8 | 200u));
constexpr float kPointLight[3] = {600, 300, 600};
// A maze's cells are 60 units; open cells lie at odd indices, so the middle one is odd too.
constexpr float kCell = 60;
inline float EyeAt(int mazeSize) {
  return kCell * ((mazeSize / 2) | 1) + kCell / 2;
}

}  // namespace bench_view
