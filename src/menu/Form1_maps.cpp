// The chooser's list of maps: the installed maps folder, the player's own folder, and map files
// opened or dropped from anywhere else.
#include <algorithm>
#include <filesystem>

#include "level/level_state.h"
#include "level/map_folders.h"
#include "menu/Form1.h"
#include "platform/core/vb.h"
#include "platform/services/services.h"

namespace gm {

namespace fs = std::filesystem;

void Form1::ListMaps() {
  struct Entry {
    std::string name, path;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < File1.ListCount(); ++i)
    entries.push_back({File1.List(i), plat::AppPath("\\Maps\\") + File1.List(i)});
  std::error_code ec;
  if (!PlayerMapsFolder.empty() && fs::is_directory(PlayerMapsFolder, ec)) {
    forms::FileListBox mine;
    mine.SetPath(PlayerMapsFolder);
    mine.SetPattern("*.mzr");
    for (int i = 0; i < mine.ListCount(); ++i) {
      const std::string path = (fs::path(mine.Path()) / mine.List(i)).string();
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.name == mine.List(i); });
      if (same != entries.end())
        same->path = path;  // the player's copy wins
      else
        entries.push_back({mine.List(i), path});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return forms::FileListOrder(a.name, b.name);
    });
  }
  MapNames.clear();
  MapPaths.clear();
  for (Entry& e : entries) {
    MapNames.push_back(std::move(e.name));
    MapPaths.push_back(std::move(e.path));
  }
}

int16_t Form1::AddMapFile(const std::string& path) {
  std::error_code ec;
  const fs::path file = fs::absolute(path, ec);
  for (size_t i = 0; i < MapPaths.size(); ++i)
    if (MapPaths[i] == file.string() || fs::equivalent(MapPaths[i], file, ec))
      return CheckedInt16(i, "map index");
  MapNames.push_back(file.filename().string());
  MapPaths.push_back(file.string());
  return CheckedInt16(MapPaths.size() - 1, "map index");
}

void Form1::ChooseMapFile(const std::string& path) {
  if (!AcceptDroppedMap(path)) return;
  MapIndex = AddMapFile(path);
  ShowMapAt(MapIndex);
  Label4.caption = "PLAY " + Label1.caption;
  if (!MainScreenShown()) {
    Label2.visible = MapIndex > 0;
    Label3.visible = MapIndex + 1 < static_cast<int>(MapNames.size());
  }
}

}  // namespace gm
