// Ghost Maze: a first-person maze with coins and four wandering ghosts.
#include "app/menu_hookup.h"
#include "game/run_game.h"
#include "platform/services/services.h"

int main() {
  gm::plat::InstallDefaultServices();
  return gm::RunGame(gm::HookUpMenu);
}
