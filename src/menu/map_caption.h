// The name the chooser shows for a map file.
#pragma once

#include <string>

namespace gm {

// The file name before its first ".": "Big.Maze.mzr" shows as "Big". Dots that begin the name
// belong to it, so ".hidden.mzr" shows as ".hidden", not as nothing.
std::string MapCaption(const std::string& file);

}  // namespace gm
