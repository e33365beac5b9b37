/*
 * Keeps the one level state, built on first use, and tells which map cells ghosts may enter.
 */
#include "level/level_state.h"

namespace gm {

LevelState& Level() {
  static LevelState state;
  return state;
}

void ResetLevelState() {
  Level() = LevelState{};
}

bool IsCellOpenToGhosts(const LevelState& level, long ix, long iz) {
  return level.MapCells.Contains(ix, iz) &&
         level.MapCells.at(static_cast<int>(ix), static_cast<int>(iz)) == "O";
}

}  // namespace gm
