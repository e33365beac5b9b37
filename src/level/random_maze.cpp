/*
 * Generates a maze as map text in memory and passes it to the map loader through a reader, so
 * random mazes and map files share one building path. MapPath carries only the size; the seed is
 * kept beside it in RandomMazeSeed.
 */
#include "level/random_maze.h"

#include <random>

#include "level/level_state.h"
#include "level/map_loader.h"
#include "level/maze_generator.h"
#include "platform/core/field_reader.h"

namespace gm {

namespace {

constexpr const char* kPathPrefix = "random-maze:";

}  // namespace

std::string RandomMazePath(int sizeIndex) {
  // sizeIndex must be 0 to kRandomMazeSizeCount - 1, since it indexes the table directly.
  return kPathPrefix + std::string(kRandomMazeSizes[sizeIndex].name);
}

std::optional<int> RandomMazeSizeOf(const std::string& mapPath) {
  const std::string prefix = kPathPrefix;
  if (!mapPath.starts_with(prefix)) return std::nullopt;
  // The rest must equal a size name exactly, letter case included: "random-maze:small" gives
  // nothing.
  const std::string name = mapPath.substr(prefix.size());
  for (int i = 0; i < kRandomMazeSizeCount; ++i)
    if (name == kRandomMazeSizes[i].name) return i;
  return std::nullopt;
}

uint32_t MazeSeeds::Peek() {
  // Drawn once and then kept, so repeated calls and the following Take all give the same seed.
  if (!next_) next_ = std::random_device{}();
  return *next_;
}

uint32_t MazeSeeds::Take() {
  const uint32_t seed = Peek();
  // The next seed: one step of a 32-bit mixer (splitmix-style), the same on every machine.
  uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  next_ = z ^ (z >> 16);
  return seed;
}

MazeSeeds& TheMazeSeeds() {
  static MazeSeeds seeds;
  return seeds;
}

void LoadRandomMaze(LevelState& level, CollisionTable& collisions, int sizeIndex, uint32_t seed) {
  const RandomMazeSize& size = kRandomMazeSizes[sizeIndex];
  level.MapPath = RandomMazePath(sizeIndex);
  level.RandomMazeSeed = seed;
  plat::FieldReader reader(mazegen::GenerateMazeMap(size.side, size.side, seed),
                           std::string("RANDOM MAZE ") + size.name + " " + std::to_string(seed));
  LoadMapFrom(level, collisions, reader);
}

}  // namespace gm
