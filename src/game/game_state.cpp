/*
 * Keeps the one GameState, built on first use and reset by assigning a fresh value in place.
 */
#include "game/game_state.h"

namespace gm {

GameState& Game() {
  static GameState state;
  return state;
}

void ResetGameState() {
  Game() = GameState{};
}

}  // namespace gm
