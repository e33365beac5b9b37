// The ghosts' movement state, five slots of which the four ghosts use 0 to 3, and the working
// cell of a direction choice. The game's instance is part of the game's state, reached by
// Ghosts(); the steps take it by reference so they can be tried on a state of their own.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/vb.h"

namespace gm {

// The four ghosts: the Yellow, Red, Cyan and Green Ghost.
inline constexpr int kGhostCount = 4;

// A ghost's heading, by the compass letters its steps go by: N is +x, E is -z, S is -x and O
// (west) is +z. None: a slot no round start has set.
enum class Compass : char { None = 0, N = 'N', E = 'E', S = 'S', O = 'O' };

// The ways newdirection draws, numbered as it draws them (1 to 4), each named by the heading a
// ghost takes along it: 1 toward iz - 1 (E), 2 toward ix - 1 (S), 3 toward ix + 1 (N), 4 toward
// iz + 1 (O).
enum class Direction : int { E = 1, S = 2, N = 3, O = 4 };

struct GhostState {
  static constexpr int kSlots = kGhostCount + 1;  // slot 4 is a spare no ghost uses
  std::array<Vector, kSlots> EnemyPos{};
  std::array<double, kSlots> EnemyGridX{}, EnemyGridZ{};
  std::array<bool, kSlots> EnemyActive{}, EnemyArrived{};
  std::array<int16_t, kSlots> EnemyTargetX{}, EnemyTargetZ{};
  std::array<Compass, kSlots> EnemyDir{}, EnemyPrevDir{};
  // The cell (ix, iz) a direction choice works on.
  int16_t CellX = 0, CellZ = 0;
};

// The game's ghost state: the one installed (Installed<GhostState>); an Error with none.
GhostState& Ghosts();

// A ghost as the round start creates it: active, arrived (it chooses at the next tick), facing
// N.
void ResetGhostSlot(GhostState& state, int slot);

}  // namespace gm
