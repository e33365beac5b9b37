// RANDOM MAZE: a new perfect maze for every round, carved by the map generator's own code
// (maze_generator.h) in one of three sizes. Its seeds come one after another from the first, so
// a seed shown on the map screen or logged by the replay plays the same maze again (--seed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level/random_maze_size.h"

namespace gm {

class CollisionTable;
struct LevelState;

// MapPath of a random maze of size index ("random-maze:SMALL"): what PLAY hands to OpenMap.
std::string RandomMazePath(int sizeIndex);
// The size index a MapPath made by RandomMazePath names; nothing for a map file.
std::optional<int> RandomMazeSizeOf(const std::string& mapPath);

// The seeds of the random mazes, one per round. The first is given (--seed) or drawn from the
// system's entropy; every later one follows from the one before.
class MazeSeeds {
 public:
  void SetFirst(uint32_t seed) { next_ = seed; }
  // The seed the next random maze takes (the map screen shows it).
  uint32_t Peek();
  // Takes that seed for a maze being built; the next one follows from it.
  uint32_t Take();

 private:
  std::optional<uint32_t> next_;
};
MazeSeeds& TheMazeSeeds();

// Builds the random maze of size index sizeIndex from seed into level and its scene, as
// LoadMap builds a map file; MapPath becomes RandomMazePath(sizeIndex) and RandomMazeSeed seed.
void LoadRandomMaze(LevelState& level, CollisionTable& collisions, int sizeIndex, uint32_t seed);

}  // namespace gm
