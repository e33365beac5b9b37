/*
 * Generates random mazes as text rows, turns their wall blocks into collision segments and draws
 * movement proposals close to those segments. Rows from RandomMaze go through MazeRecords, whose
 * records feed both TableOf and NearWallProposal. All randomness comes from the caller's
 * generator, so adding, dropping or reordering draws changes what a given seed produces.
 */
#include "support/maze_table.h"

#include <cmath>
#include <utility>

namespace gm::testing {

// Corridor cell (cx, cz) sits at rows[2 * cz + 1][2 * cx + 1], with one wall square between
// neighbours. Both counts must be at least 1, because the start square is opened unconditionally.
std::vector<std::string> RandomMaze(int corridorsX, int corridorsZ, std::mt19937& rng) {
  const int w = 2 * corridorsX + 1, h = 2 * corridorsZ + 1;
  std::vector<std::string> rows(h, std::string(w, 'X'));
  // Depth-first carving from corridor cell (0, 0).
  std::vector<std::pair<int, int>> stack{{0, 0}};
  rows[1][1] = ' ';
  const int dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
  while (!stack.empty()) {
    auto [cx, cz] = stack.back();
    int options[4], n = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + dx[d], nz = cz + dz[d];
      // An 'X' at a corridor square also means "not visited yet", so no separate visited set is
      // needed and no cell is entered twice, which keeps the maze free of loops.
      if (nx >= 0 && nz >= 0 && nx < corridorsX && nz < corridorsZ &&
          rows[2 * nz + 1][2 * nx + 1] == 'X') {
        options[n++] = d;
      }
    }
    if (n == 0) {
      // A dead end: step back to the previous cell, which may still have closed neighbours.
      stack.pop_back();
      continue;
    }
    const int d = options[std::uniform_int_distribution<int>(0, n - 1)(rng)];
    // Opens the square between, then the neighbour itself: going from (0, 0) to (1, 0) clears
    // rows[1][2] and rows[1][3].
    rows[2 * cz + 1 + dz[d]][2 * cx + 1 + dx[d]] = ' ';
    rows[2 * (cz + dz[d]) + 1][2 * (cx + dx[d]) + 1] = ' ';
    stack.emplace_back(cx + dx[d], cz + dz[d]);
  }
  return rows;
}

std::vector<std::string> RandomMazeWithBlocks(size_t blocks, std::mt19937& rng) {
  // A perfect w x w maze leaves (2w + 1)^2 - w^2 - (w^2 - 1) blocks standing.
  int w = 1;
  while (static_cast<size_t>((2 * w + 1) * (2 * w + 1) - 2 * w * w + 1) < blocks) ++w;
  return RandomMaze(w, w, rng);
}

std::vector<CollisionRecord> MazeRecords(const std::vector<std::string>& rows, size_t maxRecords) {
  std::vector<CollisionRecord> out;
  for (size_t iz = 0; iz < rows.size(); ++iz) {
    for (size_t ix = 0; ix < rows[iz].size(); ++ix) {
      if (rows[iz][ix] != 'X') continue;
      const float x0 = 60.0f * ix, z0 = 60.0f * iz;
      // Sides shared by adjacent blocks are kept twice: blocks 0 and 1 of a row both yield the
      // segment along Z at x = 60.
      const CollisionRecord four[] = {{kSegmentAlongX, 60, x0, z0},
                                      {kSegmentAlongZ, 60, x0, z0},
                                      {kSegmentAlongX, 60, x0, z0 + 60},
                                      {kSegmentAlongZ, 60, x0 + 60, z0}};
      for (const CollisionRecord& r : four) {
        // Checked before each record, so the limit can cut a block short: 6 keeps one block and
        // two sides of the next.
        if (out.size() == maxRecords) return out;
        out.push_back(r);
      }
    }
  }
  return out;
}

CollisionTable TableOf(const std::vector<CollisionRecord>& records) {
  CollisionTable table;
  for (const CollisionRecord& r : records)
    table.AddCollision(r.AlongX, r.Length, r.StartX, r.StartZ);
  return table;
}

Proposal NearWallProposal(const std::vector<CollisionRecord>& records, std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Proposal p;
  // Without records there is no wall to aim at, and size() - 1 below would wrap around; the result
  // is a random point with no movement.
  if (records.empty()) {
    p.newPos = {unit(rng) * 100, 0, unit(rng) * 100};
    p.oldPos = p.newPos;
    return p;
  }
  const CollisionRecord& r =
      records[std::uniform_int_distribution<size_t>(0, records.size() - 1)(rng)];
  // A record with an infinite or NaN length would spoil the position, so 100 stands in for it.
  const float len = std::isfinite(r.Length) ? r.Length : 100.0f;
  float along = -10 + unit(rng) * (len + 20);
  float across = -12 + unit(rng) * 24;
  // Now and then exactly on an end, on the line or on a band edge.
  switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
    case 0:
      along = 0;
      break;
    case 1:
      along = len;
      break;
    case 2:
      across = 0;
      break;
    case 3:
      across = kWallClearance;
      break;
    case 4:
      across = -kWallClearance;
      break;
    default:
      break;
  }
  const bool alongX = r.AlongX == kSegmentAlongX;
  const float x = alongX ? r.StartX + along : r.StartX + across;
  const float z = alongX ? r.StartZ + across : r.StartZ + along;
  p.newPos = {x, 7.0f, z};
  const float angle = unit(rng) * 6.2831853f, step = unit(rng) * 6.0f;
  p.oldPos = {x - step * std::cos(angle), 25.0f, z - step * std::sin(angle)};
  // One time in sixteen the old position moves onto the wall's line, which can leave it more than
  // 6 units from the new one.
  if (std::uniform_int_distribution<int>(0, 15)(rng) == 0) {
    (alongX ? p.oldPos.z : p.oldPos.x) = alongX ? r.StartZ : r.StartX;  // old on the line
  }
  return p;
}

}  // namespace gm::testing
