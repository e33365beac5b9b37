/*
 * Looks up the installed level state and tests cells for ghosts, checking bounds first because
 * Grid's at() throws outside them.
 */
#include "level/level_state.h"

#include "platform/core/installed.h"

namespace gm {

LevelState& Level() {
  return Installed<LevelState>::Get("the level state");
}

bool IsCellOpenToGhosts(const LevelState& level, long ix, long iz) {
  return level.MapCells.Contains(ix, iz) &&
         level.MapCells.at(static_cast<int>(ix), static_cast<int>(iz)) == "O";
}

}  // namespace gm
