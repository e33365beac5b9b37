// Random perfect mazes as map files: rooms on the odd lattice (odd ix, odd iz), walls "X"
// everywhere else except the passages carved between rooms, so every open cell is reachable by
// exactly one path. Open cells hold coins ("O"), except the player's start, a plain floor cell
// "-" in the corner room (1, 1); the four ghosts start on the open cells farthest from the
// player. The same size and seed always give the same text, on every machine. The generator
// tool and the game's RANDOM MAZE share this code.
#pragma once

#include <cstdint>
#include <string>

namespace gm::mazegen {

// The game keeps four collision segments per wall block in a table of 32767.
inline constexpr long kMaxWallBlocks = 32767 / 4;
inline constexpr int kMinSide = 5, kMaxSide = 546;

// The wall blocks of a perfect maze of sx x sz cells (it depends on the size alone).
long WallBlocks(int sx, int sz);
// The largest height that keeps a maze of width sx within kMaxWallBlocks, 0 when none does.
int LargestHeight(int sx);
// The largest square maze's side within kMaxWallBlocks.
int LargestSquare();

// The map file's text of the maze of sx cell lines of sz cells each (both kMinSide..kMaxSide,
// at most kMaxWallBlocks walls; throws std::invalid_argument otherwise) carved from seed.
std::string GenerateMazeMap(int sx, int sz, uint64_t seed);

}  // namespace gm::mazegen
