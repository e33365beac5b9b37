// Hooks the menu window to the game window.
#pragma once

#include <memory>
#include <string>

#include "game/frmMain.h"
#include "menu/Form1.h"
#include "menu/menu_setup.h"

namespace gm {

// A menu window (not loaded) whose PLAY calls form.OpenMap and whose QUIT calls form.Cleanup.
std::shared_ptr<Form1> MakeMenuFor(frmMain& form);

// Sets form's menu hooks to a menu window made by MakeMenuFor: LoadMenu loads it (its load
// handler shows it), CloseMenu unloads it, and a map dropped on the game window goes to it while
// it is loaded. The hooks own the menu window, so it lives exactly as long as form does.
// CloseMenu only unloads it, never destroys it: the round start that closes the menu runs inside
// PLAY's own click handler. Returns the menu window.
std::shared_ptr<Form1> AttachMenu(frmMain& form, const MenuSetup& setup = {});

}  // namespace gm
