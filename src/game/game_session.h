// The game's state in one object: the collision table, the ghosts, the level and the game
// window's own state. RunGame owns one for the run of the game and hands it to the game window
// (whose State() the menu, the settings and the replay work on), which hands the parts to the code
// below it (the level builder, the ghosts' steps, the collision test). Level(), Ghosts(),
// TheCollisionTable() and Game() lead to the session that lives, for the tests and the collision
// module's free functions.
#pragma once

#include "collision/modCollDetect.h"
#include "game/game_state.h"
#include "ghosts/ghost_state.h"
#include "level/level_state.h"
#include "platform/core/installed.h"

namespace gm {

// A fresh state, installed for the accessors while it lives: a session made while another lives
// (a test's inside a run) takes over until it ends, then the other is back. The parts are
// released in reverse order: the window's sounds and font, the level's scene pieces, the rest.
class GameSession {
 public:
  GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  CollisionTable collisions;
  GhostState ghosts;
  LevelState level;
  GameState game;

 private:
  Installed<CollisionTable>::Scope collisionsInstalled_{collisions};
  Installed<GhostState>::Scope ghostsInstalled_{ghosts};
  Installed<LevelState>::Scope levelInstalled_{level};
  Installed<GameState>::Scope gameInstalled_{game};
};

}  // namespace gm
