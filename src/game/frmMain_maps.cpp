// Maps that arrive while the game runs: a map file dropped on the game window, built between
// two rounds.
#include <filesystem>

#include "game/frmMain.h"
#include "level/map_folders.h"
#include "level/map_loader.h"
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
  if (nextMap_.empty()) return;
  const std::string map = std::move(nextMap_);
  nextMap_.clear();
  UnloadMaze();
  LoadMap(map);  // a bad map fails as it would from the menu, with the loader's message
}

}  // namespace gm
