/*
 * Keeps the game's one ghost state, built on the first call, and resets single slots.
 */
#include "ghosts/ghost_state.h"

namespace gm {

GhostState& Ghosts() {
  static GhostState state;
  return state;
}

void ResetGhostSlot(GhostState& state, int slot) {
  state.EnemyActive.at(slot) = true;
  state.EnemyDir.at(slot) = Compass::N;
  state.EnemyArrived.at(slot) = true;
}

}  // namespace gm
