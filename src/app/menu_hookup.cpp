#include "app/menu_hookup.h"

#include "game/frmMain.h"
#include "menu/attach_menu.h"

namespace gm {

void HookUpMenu(frmMain& form, const MenuSetup& setup) {
  AttachMenu(form, setup);  // the hooks own the menu window Form1
}

}  // namespace gm
