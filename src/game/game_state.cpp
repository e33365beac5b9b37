/*
 * Looks up the installed GameState, so callers need no session reference.
 */
#include "game/game_state.h"

#include "platform/core/installed.h"

namespace gm {

GameState& Game() {
  return Installed<GameState>::Get("the game window's state");
}

}  // namespace gm
