// Maze-like collision tables for the tests and the benchmark: random perfect mazes drawn as
// wall blocks at 60-unit cells, with the four segments per block that the level loader adds,
// and random proposals close to the walls.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "collision/modCollDetect.h"

namespace gm::testing {

// A perfect maze of corridorsX x corridorsZ corridor cells as rows of a map: 'X' wall blocks
// on a (2 corridorsX + 1) x (2 corridorsZ + 1) grid, ' ' floor.
std::vector<std::string> RandomMaze(int corridorsX, int corridorsZ, std::mt19937& rng);

// The smallest square maze with at least `blocks` wall blocks.
std::vector<std::string> RandomMazeWithBlocks(size_t blocks, std::mt19937& rng);

// Four records per wall block at cell (ix, iz), row by row, in the loader's order:
// (True, 60, X0, Z0), (False, 60, X0, Z0), (True, 60, X0, Z0 + 60), (False, 60, X0 + 60, Z0).
// Stops after maxRecords.
std::vector<CollisionRecord> MazeRecords(const std::vector<std::string>& rows,
                                         size_t maxRecords = SIZE_MAX);

CollisionTable TableOf(const std::vector<CollisionRecord>& records);

struct Proposal {
  Vector oldPos, newPos;
};

// A proposal near a random record: within 12 units of its line and 10 units past its ends,
// the old position one step of up to 6 units away; some coordinates snapped to the record's
// exact bounds, line or ends, where the strict comparisons decide.
Proposal NearWallProposal(const std::vector<CollisionRecord>& records, std::mt19937& rng);

}  // namespace gm::testing
