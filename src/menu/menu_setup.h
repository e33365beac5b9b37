// What a run brings to the menu besides the game's defaults; all empty: the menu as it always was.
#pragma once

#include <functional>
#include <string>

namespace gm {

struct MenuSetup {
  std::string playerMapsFolder;   // the player's own maps, beside the installed ones
  std::string openedMap;          // a map file from anywhere (the command line), chosen at once
  bool playAtOnce = false;        // PLAY as soon as the menu is up (--play)
  bool chooseRandomMaze = false;  // RANDOM MAZE chosen at once (--seed)
  int randomMazeSize = -1;        // its size (--maze-size), over the remembered one; -1: that
  // The best time of a map (its MapPath), formatted, for the map screen; empty when none.
  std::function<std::string(const std::string& mapPath)> bestTimeOf;
};

}  // namespace gm
