// The chooser's list of maps: the installed maps folder, the player's own folder, and map files
// opened or dropped from anywhere else.
#include <algorithm>
#include <filesystem>

#include "game/player_options.h"
#include "level/level_state.h"
#include "level/map_folders.h"
#include "level/random_maze.h"
#include "menu/Form1.h"
#include "platform/core/vb.h"
#include "platform/services/services.h"

namespace gm {

namespace fs = std::filesystem;

// Rebuilds MapNames and MapPaths together, so one index names the same map in both. MapIndex and
// MapPath are left alone, so a caller must choose a map again afterwards.
void Form1::ListMaps() {
  struct Entry {
    std::string name, path;
  };
  std::vector<Entry> entries;
  entries.reserve(File1.ListCount());
  for (int i = 0; i < File1.ListCount(); ++i)
    entries.push_back({File1.List(i), plat::AppPath("\\Maps\\") + File1.List(i)});
  std::error_code ec;
  if (!PlayerMapsFolder.empty() && fs::is_directory(PlayerMapsFolder, ec)) {
    forms::FileListBox mine;
    mine.SetPath(PlayerMapsFolder);
    mine.SetPattern("*.mzr");
    for (int i = 0; i < mine.ListCount(); ++i) {
      const std::string path = (fs::path(mine.Path()) / mine.List(i)).string();
      // Names match exactly, case included: a player's "cave.mzr" joins an installed "Cave.mzr"
      // instead of replacing it.
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.name == mine.List(i); });
      if (same != entries.end())
        same->path = path;  // the player's copy wins
      else
        entries.push_back({mine.List(i), path});
    }
    // The player's new names were appended after the installed ones, so the merged list needs
    // sorting; RANDOM MAZE is added later and so escapes the sort.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return forms::FileListOrder(a.name, b.name);
    });
  }
  // RANDOM MAZE comes last, when the player has asked for it.
  if (Options().randomMazes || ChooseRandomMaze)
    entries.push_back({kRandomMazeName, RandomMazePath(level_.RandomMazeSize)});
  MapNames.clear();
  MapPaths.clear();
  for (Entry& e : entries) {
    MapNames.push_back(std::move(e.name));
    MapPaths.push_back(std::move(e.path));
  }
}

// Looks at the path, not the name, so an ordinary map file that happens to be called RANDOM MAZE
// is not taken for it.
int Form1::RandomMazeIndex() const {
  for (size_t i = 0; i < MapPaths.size(); ++i)
    if (RandomMazeSizeOf(MapPaths[i])) return static_cast<int>(i);
  return -1;
}

int16_t Form1::AddMapFile(const std::string& path) {
  std::error_code ec;
  const fs::path file = fs::absolute(path, ec);
  for (size_t i = 0; i < MapPaths.size(); ++i)
    if (MapPaths[i] == file.string() || fs::equivalent(MapPaths[i], file, ec))
      return CheckedInt16(i, "map index");
  // Before RANDOM MAZE, which stays last.
  const int random = RandomMazeIndex();
  // With RANDOM MAZE at index 3, the new file takes 3 and RANDOM MAZE moves to 4, so a MapIndex
  // held from before may be stale.
  const size_t at = random >= 0 ? size_t(random) : MapPaths.size();
  MapNames.insert(MapNames.begin() + long(at), file.filename().string());
  MapPaths.insert(MapPaths.begin() + long(at), file.string());
  return CheckedInt16(at, "map index");
}

void Form1::ChooseMapFile(const std::string& path) {
  if (!AcceptDroppedMap(path)) return;
  MapIndex = AddMapFile(path);
  ShowMapAt(MapIndex);
  // ShowMapAt has just set Label1's caption, which this reads.
  Label4.caption = "PLAY " + Label1.caption;
  // On the other screens the arrows must stay hidden; Label6_Click sets them on entry.
  if (SelectScreenShown()) {
    Label2.visible = MapIndex > 0;
    Label3.visible = MapIndex + 1 < static_cast<int>(MapNames.size());
  }
}

void Form1::MazeSize_Click() {
  const int random = RandomMazeIndex();
  if (random < 0) return;
  level_.RandomMazeSize = static_cast<int16_t>((level_.RandomMazeSize + 1) % kRandomMazeSizeCount);
  MapPaths[size_t(random)] = RandomMazePath(level_.RandomMazeSize);
  // Another map may be the chosen one; its MapPath must survive a change of size.
  if (MapIndex == random) level_.MapPath = MapPaths[size_t(random)];
  ShowMapDetails();
}

// Works from MapPath and the shown screen, so both must be up to date before the call; after
// Label7 is hidden, it hides all three lines.
void Form1::ShowMapDetails() {
  const std::string& mapPath = level_.MapPath;
  const std::optional<int> size = RandomMazeSizeOf(mapPath);
  const bool shown = SelectScreenShown();
  MazeSize.visible = shown && size;
  MazeSeed.visible = shown && size;
  if (size) {
    MazeSize.caption = std::string("SIZE: ") + kRandomMazeSizes[*size].name;
    MazeSeed.caption = "SEED " + std::to_string(TheMazeSeeds().Peek());
  }
  // The test of bestTimeOf comes before the call because calling an empty std::function throws.
  const std::string best = Options().showTimes && bestTimeOf ? bestTimeOf(mapPath) : "";
  BestTime.caption = best.empty() ? "" : "BEST " + best;
  BestTime.visible = shown && !best.empty();
}

}  // namespace gm
