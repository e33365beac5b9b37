// The round's actors: the four ghosts at their start corners and one spinning coin on every "O"
// cell. Both are rebuilt at every round start.
#pragma once

namespace gm {

struct GhostState;
struct LevelState;

// Creates the four ghosts from "<app>/Ghost.x" (read once, a copy per ghost): slot colours on the
// faces textured exactly "body.bmp", scale 0.7 with a quarter turn, translucent when
// TransparentGhosts, each at (CellSize·GhostStartX, 2, CellSize·GhostStartZ) (16-bit products),
// and resets their movement state in ghosts. Throws gm::Error when the mesh cannot be loaded or
// passes the scene's geometry budget, and an OverflowError naming the map file, the ghost and
// its cell when a start overflows.
void CreatePlayers(LevelState& level, GhostState& ghosts);

// Creates CoinMesh from "<app>/coin.x" (grey material, yellow faces) and one frame per "O" cell
// in scan order, scaled 3, at the cell's centre at y = 10; sets CoinCount and CoinsLeft. Throws
// gm::Error naming the file when the coins' copies of the mesh pass the scene's geometry budget.
void CreateCoins(LevelState& level);

// The display name of a ghost slot ("Yellow Ghost", ...).
const char* GhostName(int slot);

}  // namespace gm
