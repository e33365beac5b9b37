#include "ghosts/ghost_state.h"

namespace gm {

GhostState& Ghosts() {
  static GhostState state;
  return state;
}

void ResetGhostSlot(GhostState& state, int slot) {
  state.EnemyActive.at(slot) = true;
  state.EnemyDir.at(slot).assign(1, 'N');  // not = "N": GCC 12 warns falsely (-Wrestrict) there
  state.EnemyArrived.at(slot) = true;
}

}  // namespace gm
