// Ghost Maze: a first-person maze with coins and four wandering ghosts.
#include "game/frmMain.h"
#include "game/run_game.h"
#include "level/level_state.h"
#include "platform/services/services.h"

int main() {
  gm::plat::InstallDefaultServices();
  return gm::RunGame([](gm::frmMain& form) {
    // Until the menu window exists, start-up goes straight to the default map.
    form.LoadMenu = [&form] { form.OpenMap(gm::Level().MapPath); };
  });
}
