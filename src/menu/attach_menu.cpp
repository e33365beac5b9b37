/*
 * Builds the menu window and joins it to the game window with closures: the menu calls back
 * through a reference to form, and form's hooks hold shared pointers to the menu.
 */
#include "menu/attach_menu.h"

#include "level/level_state.h"

namespace gm {

std::shared_ptr<Form1> MakeMenuFor(frmMain& form) {
  return std::make_shared<Form1>(
      form.State().level, [&form](const std::string& mapPath) { form.OpenMap(mapPath); },
      [&form] { form.Cleanup(); });
}

std::shared_ptr<Form1> AttachMenu(frmMain& form, const MenuSetup& setup) {
  std::shared_ptr<Form1> menu = MakeMenuFor(form);
  menu->Window().owner = &form.Window();  // a dialog of the game window, not a second app
  menu->PlayerMapsFolder = setup.playerMapsFolder;
  menu->OpenedMap = setup.openedMap;
  menu->PlayAtOnce = setup.playAtOnce;
  menu->ChooseRandomMaze = setup.chooseRandomMaze;
  menu->bestTimeOf = setup.bestTimeOf;
  form.LoadMenu = [menu, &level = form.State().level, size = setup.randomMazeSize] {
    // Runs at each load, before Load, so that load handlers find the size already set; a negative
    // size keeps the level's current one.
    if (size >= 0) level.RandomMazeSize = static_cast<int16_t>(size);
    menu->Window().Load();
  };
  form.CloseMenu = [menu] { menu->Window().Unload(); };
  form.ChooseMapInMenu = [menu](const std::string& path) {
    if (!menu->Window().Loaded()) return false;
    menu->ChooseMapFile(path);
    return true;
  };
  return menu;
}

}  // namespace gm
