#include "app/menu_hookup.h"

#include "game/frmMain.h"
#include "level/level_state.h"

namespace gm {

void HookUpMenu(frmMain& form) {
  // Until the menu window exists, start-up goes straight to the default map.
  form.LoadMenu = [&form] { form.OpenMap(Level().MapPath); };
}

}  // namespace gm
