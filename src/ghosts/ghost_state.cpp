/*
 * Looks up the installed ghost state and resets a slot's flags and heading, leaving its position
 * and target alone.
 */
#include "ghosts/ghost_state.h"

#include "platform/core/installed.h"

namespace gm {

GhostState& Ghosts() {
  return Installed<GhostState>::Get("the ghost state");
}

void ResetGhostSlot(GhostState& state, int slot) {
  state.EnemyActive.at(slot) = true;
  state.EnemyDir.at(slot) = Compass::N;
  state.EnemyArrived.at(slot) = true;
}

}  // namespace gm
