// The maze between two rounds: a map file dropped on the game window, or the next random maze.
#include <filesystem>
#include <optional>

#include "game/frmMain.h"
#include "level/level_state.h"
#include "level/map_folders.h"
#include "level/map_loader.h"
#include "level/random_maze.h"
#include "platform/core/report.h"

namespace gm {

void frmMain::Form_DropFile(const std::string& path) {
  if (ChooseMapInMenu && ChooseMapInMenu(path)) return;
  if (!AcceptDroppedMap(path)) return;
  std::error_code ec;
  nextMap_ = std::filesystem::absolute(path, ec).string();
  ReportLine(path + " is played from the next round");
}

void frmMain::BuildNextMaze() {
  // A random maze is new every round; a dropped map replaces either.
  const std::optional<int> randomSize = RandomMazeSizeOf(state_.level.MapPath);
  if (nextMap_.empty() && !randomSize) return;
  const std::string map = std::move(nextMap_);
  nextMap_.clear();
  UnloadMaze(state_.level, state_.collisions);
  if (!map.empty())
    LoadMap(state_.level, state_.collisions,
            map);  // a bad map fails as it would from the menu, with the loader's message
  else
    LoadRandomMaze(state_.level, state_.collisions, *randomSize, TheMazeSeeds().Take());
}

}  // namespace gm
