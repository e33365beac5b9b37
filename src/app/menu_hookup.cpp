#include "app/menu_hookup.h"

#include "game/frmMain.h"
#include "menu/attach_menu.h"

namespace gm {

void HookUpMenu(frmMain& form) {
  AttachMenu(form);  // the hooks own the menu window Form1
}

}  // namespace gm
