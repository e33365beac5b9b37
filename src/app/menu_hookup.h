// How the game window reaches the menu window: the hooks frmMain calls at the end of its
// start-up (LoadMenu) and at every round start (CloseMenu). ghostmaze and ghostmaze-replay both
// set them through here, so the replay always plays the same menu as the game.
#pragma once

#include "menu/menu_setup.h"

namespace gm {

class frmMain;

// Sets form's LoadMenu and CloseMenu hooks.
void HookUpMenu(frmMain& form, const MenuSetup& setup = {});

}  // namespace gm
