// The indexed check against the linear reference, bit for bit, over random tables (odd
// lengths, off-lattice positions, long walls, every AlongX value, infinities and NaNs) and
// maze-like tables, more than a million proposals in all.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "collision/collision_grid.h"
#include "collision/modCollDetect.h"
#include "support/maze_table.h"

namespace gm {
namespace {

using testing::NearWallProposal;
using testing::Proposal;

// Feeds identical proposals to the linear check and the indexed check and requires identical bits
// from both. The generators below draw coordinates, lengths and records from a seeded engine; each
// test builds a table and a separate grid from the same records, then passes them with each
// proposal to ExpectSame. The grid there only supplies the cell size and the long-wall count,
// while the results compared come from the table. A tally runs through each test, so that
// RandomTables and MazeTables can also require that enough proposals were really pushed.
struct Tally {
  long proposals = 0, moved = 0, changedCell = 0;
};

// Runs both checks on one proposal and fails on the first bit of difference.
void ExpectSame(const CollisionTable& table, const CollisionGrid& grid, const Proposal& p,
                Tally& tally) {
  // Each check corrects its argument in place, so each gets its own copy and p.newPos stays
  // available for the comparison below.
  Vector linear = p.newPos, indexed = p.newPos;
  const Vector a = table.CheckCollisionLinear(p.oldPos, linear);
  const Vector b = table.CheckCollision(p.oldPos, indexed);
  // Float equality would reject two equal NaNs and accept 0 against -0; comparing the raw 32-bit
  // patterns does neither.
  auto bits = [](const Vector& v) {
    return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                   std::bit_cast<uint32_t>(v.z)};
  };
  ASSERT_EQ(bits(a), bits(b)) << "old (" << p.oldPos.x << ", " << p.oldPos.z << ") new ("
                              << p.newPos.x << ", " << p.newPos.z << ")";
  ASSERT_EQ(bits(linear), bits(indexed));
  ++tally.proposals;
  if (bits(linear) != bits(p.newPos)) {
    ++tally.moved;
    // Did the pushes carry the proposal into another grid cell?
    const double s = grid.CellSize();
    // Cells are centred on multiples of s: were s 60, 29 would give cell 0 and 31 cell 1. A NaN
    // compares unequal to itself, so a moved proposal with a NaN coordinate counts as having
    // changed cell.
    auto cell = [s](float v) { return std::floor(v / s + 0.5); };
    if (cell(linear.x) != cell(p.newPos.x) || cell(linear.z) != cell(p.newPos.z)) {
      ++tally.changedCell;
    }
  }
}

float RandomCoordinate(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
      return 60.0f * std::uniform_int_distribution<int>(-10, 10)(rng);
    case 1:
      return 7.5f * std::uniform_int_distribution<int>(-80, 80)(rng);
    // Takes draws 2 and 3, so half of the coordinates are off any lattice. All three branches span
    // -600 to 600.
    default:
      return std::uniform_real_distribution<float>(-600, 600)(rng);
  }
}

float RandomLength(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
    case 0:
      return 0;
    case 1:
      return std::uniform_real_distribution<float>(-30, 0)(rng);
    // 11 is twice the 5.5 wall clearance, so these walls are no longer than the band around them
    // is wide.
    case 2:
      return std::uniform_real_distribution<float>(0, 11)(rng);
    case 3:
      return std::uniform_real_distribution<float>(500, 2500)(rng);  // a long wall
    case 4:
      return std::uniform_real_distribution<float>(0, 200)(rng);
    default:
      return 60;
  }
}

CollisionRecord RandomRecord(std::mt19937& rng) {
  // Only kSegmentAlongX runs along x, so on average two records in seven do; 1, 7 and -32768 must
  // behave like kSegmentAlongZ.
  static const int16_t kAlong[] = {
      kSegmentAlongX, kSegmentAlongX, kSegmentAlongZ, kSegmentAlongZ, 1, 7, -32768};
  // Braces evaluate their elements left to right, which keeps the order of draws, and so the table
  // for a given seed, fixed.
  return {kAlong[std::uniform_int_distribution<int>(0, 6)(rng)], RandomLength(rng),
          RandomCoordinate(rng), RandomCoordinate(rng)};
}

Proposal AnywhereProposal(std::mt19937& rng) {
  // Positions reach 100 past the range of wall starts, and a step of up to 6 per axis can cross
  // the whole 5.5 clearance at once.
  std::uniform_real_distribution<float> d(-700, 700), step(-6, 6);
  Proposal p;
  p.newPos = {d(rng), 3, d(rng)};
  p.oldPos = {p.newPos.x + step(rng), 3, p.newPos.z + step(rng)};
  return p;
}

TEST(CollisionDifferential, RandomTables) {
  std::mt19937 rng(20261218);
  Tally tally;
  long wideTables = 0;
  for (int t = 0; t < 2500; ++t) {
    std::vector<CollisionRecord> records(std::uniform_int_distribution<int>(0, 200)(rng));
    for (auto& r : records) r = RandomRecord(rng);
    const CollisionTable table = testing::TableOf(records);
    const CollisionGrid grid(records);
    // Adds 0 or 1, so this counts tables with at least one long wall, not the walls.
    wideTables += grid.WideCount() > 0;
    for (int i = 0; i < 240; ++i) {
      const Proposal p = i % 3 == 0 ? AnywhereProposal(rng) : NearWallProposal(records, rng);
      // An ASSERT inside a helper only returns from the helper; this wrapper ends the test at the
      // first mismatch.
      ASSERT_NO_FATAL_FAILURE(ExpectSame(table, grid, p, tally));
    }
  }
  EXPECT_EQ(tally.proposals, 600000);
  // The hard paths were exercised: pushes across cell borders and the long-wall list.
  EXPECT_GT(tally.moved, 100000);
  // The library's distributions may turn the same seed into different values on another toolchain,
  // so these are lower bounds, unlike the exact 2500 * 240 proposals.
  EXPECT_GT(tally.changedCell, 1000);
  EXPECT_GT(wideTables, 500);
}

TEST(CollisionDifferential, MazeTables) {
  std::mt19937 rng(546);
  Tally tally;
  for (int t = 0; t < 40; ++t) {
    const int w = std::uniform_int_distribution<int>(2, 12)(rng);
    const int h = std::uniform_int_distribution<int>(2, 12)(rng);
    auto rows = testing::RandomMaze(w, h, rng);
    if (t % 2) {
      // Knock out inner blocks: loops, open rooms and lone pillars.
      for (size_t z = 1; z + 1 < rows.size(); ++z) {
        // The outermost rows and columns are skipped, so the border of the maze stays as
        // generated.
        for (size_t x = 1; x + 1 < rows[z].size(); ++x) {
          if (rng() % 5 == 0) rows[z][x] = ' ';
        }
      }
    }
    const auto records = testing::MazeRecords(rows);
    const CollisionTable table = testing::TableOf(records);
    const CollisionGrid grid(records);
    for (int i = 0; i < 10000; ++i) {
      ASSERT_NO_FATAL_FAILURE(ExpectSame(table, grid, NearWallProposal(records, rng), tally));
    }
  }
  EXPECT_EQ(tally.proposals, 400000);
  EXPECT_GT(tally.moved, 100000);
}

TEST(CollisionDifferential, FullSizeMaze) {
  std::mt19937 rng(32767);
  // 32767 is the most segments a table accepts; adding one more throws OverflowError.
  const auto records = testing::MazeRecords(testing::RandomMazeWithBlocks(8192, rng), 32767);
  ASSERT_EQ(records.size(), 32767u);
  const CollisionTable table = testing::TableOf(records);
  const CollisionGrid grid(records);
  EXPECT_EQ(grid.WideCount(), 0u);
  Tally tally;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_NO_FATAL_FAILURE(ExpectSame(table, grid, NearWallProposal(records, rng), tally));
  }
}

TEST(CollisionDifferential, ExtremeValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  // 1e-40f is subnormal, and sums with big or the infinities can overflow or turn into NaN.
  const float values[] = {0, 60, -60, 5.5f, 1e-40f, 1e30f, -1e30f, big, -big, inf, -inf, nan};
  std::mt19937 rng(7);
  auto pick = [&] { return values[std::uniform_int_distribution<int>(0, 11)(rng)]; };
  Tally tally;
  for (int t = 0; t < 300; ++t) {
    std::vector<CollisionRecord> records(std::uniform_int_distribution<int>(1, 40)(rng));
    for (auto& r : records) {
      r = RandomRecord(rng);
      if (rng() % 2) r.Length = pick();
      if (rng() % 3 == 0) r.StartX = pick();
      if (rng() % 3 == 0) r.StartZ = pick();
    }
    const CollisionTable table = testing::TableOf(records);
    const CollisionGrid grid(records);
    for (int i = 0; i < 200; ++i) {
      Proposal p = i % 2 ? AnywhereProposal(rng) : NearWallProposal(records, rng);
      // The periods 5, 7 and 3 mix replaced and ordinary coordinates; all three are replaced
      // together only at i = 0 and 105.
      if (i % 5 == 0) p.newPos.x = pick();
      if (i % 7 == 0) p.newPos.z = pick();
      if (i % 3 == 0) p.oldPos.z = pick();
      ASSERT_NO_FATAL_FAILURE(ExpectSame(table, grid, p, tally));
    }
  }
}

}  // namespace
}  // namespace gm
