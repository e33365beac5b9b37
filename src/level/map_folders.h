// Where the maps come from: the installed maps folder (the application folder's Maps) and the
// player's own (under their data folder), where a map the player adds needs no root-owned copy.
// A name in both places is the player's.
#pragma once

#include <string>
#include <vector>

namespace gm {

// The installed maps folder, without a trailing separator.
std::string InstalledMapsFolder();

// The path of the map file named name (a file name, "Hall.mzr"): the player's copy in
// playerFolder when there is one, else the installed one; empty when neither is a file.
std::string FindMapByName(const std::string& name, const std::string& playerFolder);

// True when path names a map file by its extension (".mzr", any letter case).
bool IsMapFileName(const std::string& path);
// The same for a file dropped on a window; another file is refused with a line on stderr.
bool AcceptDroppedMap(const std::string& path);

}  // namespace gm
