#include "ghosts/ghost_state.h"

namespace gm {

GhostState& Ghosts() {
  static GhostState state;
  return state;
}

void ResetGhostSlot(GhostState& state, int slot) {
  state.EnemyActive.at(slot) = True;
  state.EnemyDir.at(slot) = "N";
  state.EnemyArrived.at(slot) = True;
}

}  // namespace gm
