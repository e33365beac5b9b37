// Reads a map file (thirteen 16-bit header values, then one text per cell, each line closed by
// one ignored field) into the level state and builds the maze while it reads: one frame per
// cell, a floor square under every open cell, a four-faced block with a top under every "X"
// cell, and four collision segments per block.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/data_file.h"

namespace gm::plat {
class FieldReader;
}

namespace gm {

class CollisionTable;
struct LevelState;

// The largest map that loads has 547 x 547 cells, about 300 000 fields; this leaves room for
// 50 bytes a field. A larger file is refused before it is read.
inline constexpr plat::FileLimit kMapFileLimit{uint64_t(16) << 20, "a map file"};

// Loads the map file mapPath into level and its scene: MapPath = mapPath, then the header, the
// cells and the pieces. Appends to collisions. Throws gm::Error naming the file (and the
// cell, or the field counts) when the file cannot be opened, ends early, holds a header value
// outside 16 bits or a negative size, is larger than kMapFileLimit or is not a regular file, a cell
// overflows 16-bit scene coordinates, a bitmap cannot be loaded or the collision table overflows;
// what was built before the failure stays.
void LoadMap(LevelState& level, CollisionTable& collisions, const std::string& mapPath);

// The same from an open reader (tests and the fuzzer read from memory).
void LoadMapFrom(LevelState& level, CollisionTable& collisions, plat::FieldReader& reader);

// Takes the built maze out of the scene and empties the collision table and the map's grids, so
// that another map can be built for the next round (a map dropped on the window, a new random
// maze). The round's ghosts and coins are the round's own and must be gone already.
void UnloadMaze(LevelState& level, CollisionTable& collisions);

}  // namespace gm
