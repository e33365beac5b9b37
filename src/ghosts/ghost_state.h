// The ghosts' movement state, five slots of which the four ghosts use 0 to 3, and the working
// cell of a direction choice. One instance for the game (Ghosts()); the steps take it by
// reference so they can be tried on a state of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/vb.h"

namespace gm {

struct GhostState {
  static constexpr int kSlots = 5;
  std::array<Vector, kSlots> EnemyPos{};
  std::array<double, kSlots> EnemyGridX{}, EnemyGridZ{};
  std::array<bool, kSlots> EnemyActive{}, EnemyArrived{};
  std::array<int16_t, kSlots> EnemyTargetX{}, EnemyTargetZ{};
  std::array<std::string, kSlots> EnemyDir, EnemyPrevDir;
  // The cell (ix, iz) a direction choice works on.
  int16_t CellX = 0, CellZ = 0;
};

// The game's ghost state.
GhostState& Ghosts();

// A ghost as the round start creates it: active, arrived (it chooses at the next tick), facing
// "N".
void ResetGhostSlot(GhostState& state, int slot);

}  // namespace gm
