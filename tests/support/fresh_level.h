// A fresh state for the code below the game window (the level builder, the ghosts' steps, the
// collision test), installed for Level(), Ghosts() and TheCollisionTable() while it lives: the
// part of a game's session that level tests, benchmarks and fuzz targets need.
#pragma once

#include "collision/modCollDetect.h"
#include "ghosts/ghost_state.h"
#include "level/level_state.h"
#include "platform/core/installed.h"

namespace gm::testing {

struct FreshLevelState {
  CollisionTable collisions;
  GhostState ghosts;
  LevelState level;

  Installed<CollisionTable>::Scope collisionsInstalled{collisions};
  Installed<GhostState>::Scope ghostsInstalled{ghosts};
  Installed<LevelState>::Scope levelInstalled{level};
};

}  // namespace gm::testing
