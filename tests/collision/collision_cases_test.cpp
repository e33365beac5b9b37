// The collision rules, case by case, for the reference pass and the indexed check alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/modCollDetect.h"
#include "platform/core/error.h"
#include "platform/core/installed.h"
#include "support/maze_table.h"

namespace gm {
namespace {

struct Case {
  std::string name;
  std::vector<CollisionRecord> records;
  Vector oldPos, newPos;
  float wantX, wantZ;
};

// The four faces of the wall block at cell (ix, iz), in the loader's order.
std::vector<CollisionRecord> Block(int ix, int iz) {
  const float x0 = 60.0f * ix, z0 = 60.0f * iz;
  return {{kSegmentAlongX, 60, x0, z0},
          {kSegmentAlongZ, 60, x0, z0},
          {kSegmentAlongX, 60, x0, z0 + 60},
          {kSegmentAlongZ, 60, x0 + 60, z0}};
}

std::vector<CollisionRecord> Reversed(std::vector<CollisionRecord> v) {
  return {v.rbegin(), v.rend()};
}

const CollisionRecord kFaceZ60{kSegmentAlongX, 60, 0, 60};  // along x at z = 60, x from 0 to 60
const CollisionRecord kFaceX60{kSegmentAlongZ, 60, 60, 0};  // along z at x = 60, z from 0 to 60

std::vector<Case> Cases() {
  return {
      {"EmptyTable", {}, {0, 0, 0}, {13.25f, 7, 99.5f}, 13.25f, 99.5f},
      {"WalkAtFaceStopsAt5_5", {kFaceZ60}, {30, 0, 50}, {30, 0, 55}, 30, 54.5f},
      {"PressingOnStaysAt5_5", {kFaceZ60}, {30, 0, 54.5f}, {30, 0, 59.5f}, 30, 54.5f},
      {"WalkAtFaceFromAbove", {kFaceZ60}, {30, 0, 70}, {30, 0, 65}, 30, 65.5f},
      {"FarSideInsideBandGoesBack", {kFaceZ60}, {30, 0, 50}, {30, 0, 62}, 30, 54.5f},
      {"BandEdgeIsOutside", {kFaceZ60}, {30, 0, 50}, {30, 0, 54.5f}, 30, 54.5f},
      {"AlongXStartNotPushed", {kFaceZ60}, {0, 0, 50}, {0, 0, 55}, 0, 55},
      {"AlongXEndNotPushed", {kFaceZ60}, {60, 0, 50}, {60, 0, 55}, 60, 55},
      {"AlongZStartNotPushed", {kFaceX60}, {50, 0, 0}, {55, 0, 0}, 55, 0},
      {"AlongZEndNotPushed", {kFaceX60}, {50, 0, 60}, {55, 0, 60}, 55, 60},
      {"AlongZPushedBack", {kFaceX60}, {50, 0, 30}, {57, 0, 30}, 54.5f, 30},
      {"OldOnLineNotPushed", {kFaceZ60}, {30, 0, 60}, {30, 0, 62}, 30, 62},
      {"OldOnAlongZLineNotPushed", {kFaceX60}, {60, 0, 30}, {58, 0, 30}, 58, 30},
      {"DuplicateRecordsPushOnce", {kFaceZ60, kFaceZ60}, {30, 0, 50}, {30, 0, 57}, 30, 54.5f},
      // AlongX exactly -1 runs along x; 1 or any other value runs along z.
      {"AlongXOneMeansAlongZ", {{1, 60, 60, 0}}, {50, 0, 30}, {57, 0, 30}, 54.5f, 30},
      {"AlongXOddValueMeansAlongZ", {{-2, 60, 60, 0}}, {50, 0, 30}, {57, 0, 30}, 54.5f, 30},
      // Block at cell (1, 1): the convex corner (60, 60) is within 5.5 of two lines but
      // outside both extents.
      {"ConvexCornerDiagonal", Block(1, 1), {54, 0, 54}, {58, 0, 58}, 58, 58},
      {"ConvexCornerPoint", Block(1, 1), {56, 0, 56}, {60, 0, 60}, 60, 60},
      // Block at cell (0, 1), approached diagonally past its corner (60, 60): the bottom face
      // pushes z first, which takes the proposal out of the right face's extent.
      {"OrderBottomFaceFirst", Block(0, 1), {63, 0, 57}, {58, 0, 62}, 58, 54.5f},
      {"OrderRightFaceFirst", Reversed(Block(0, 1)), {63, 0, 57}, {58, 0, 62}, 65.5f, 62},
      // An inside corner: the first push moves the proposal into the second record's extent.
      {"PushIntoLaterBand",
       {{kSegmentAlongX, 60, 0, 60}, {kSegmentAlongZ, 60, 60, 60}},
       {52, 0, 66},
       {57, 0, 58},
       54.5f,
       65.5f},
      {"InsideCornerBothFaces", {kFaceZ60, kFaceX60}, {52, 0, 52}, {57, 0, 57}, 54.5f, 54.5f},
      // Far out in a 546-cell map the values stay exact.
      {"FarCellsExact", Block(545, 545), {32730, 0, 32694}, {32730, 0, 32699}, 32730, 32694.5f},
  };
}

class CollisionCases : public ::testing::TestWithParam<bool> {
 protected:
  Vector Check(const CollisionTable& t, const Vector& oldPos, Vector& newPos) {
    return GetParam() ? t.CheckCollision(oldPos, newPos) : t.CheckCollisionLinear(oldPos, newPos);
  }
};

TEST_P(CollisionCases, EveryRule) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const CollisionTable table = testing::TableOf(c.records);
    Vector newPos = c.newPos;
    const Vector result = Check(table, c.oldPos, newPos);
    EXPECT_EQ(result.x, c.wantX);
    EXPECT_EQ(result.y, 0.0f);
    EXPECT_EQ(result.z, c.wantZ);
    // Corrected in place; the height is never touched.
    EXPECT_EQ(newPos.x, c.wantX);
    EXPECT_EQ(newPos.y, c.newPos.y);
    EXPECT_EQ(newPos.z, c.wantZ);
  }
}

INSTANTIATE_TEST_SUITE_P(LinearAndIndexed, CollisionCases, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Indexed" : "Linear"; });

TEST(CollisionTable, WholeCellValuesAreExactInFloat) {
  // Every bound and push value of a record on the 60-unit lattice is exact in 32-bit floats.
  for (int k = -1; k <= 547; ++k) {
    const float v = 60.0f * k;
    EXPECT_EQ(double(v - kWallClearance), 60.0 * k - 5.5);
    EXPECT_EQ(double(v + kWallClearance), 60.0 * k + 5.5);
    EXPECT_EQ(double(v + 60.0f), 60.0 * k + 60);
  }
}

TEST(CollisionTable, The32768thSegmentOverflows) {
  CollisionTable table;
  for (int i = 0; i < 32767; ++i)
    table.AddCollision(kSegmentAlongX, 60, 60.0f * (i % 500), 60.0f * (i / 500));
  EXPECT_EQ(table.CollisionCount(), 32767);
  try {
    table.AddCollision(kSegmentAlongZ, 60, 0, 0);
    FAIL() << "no overflow";
  } catch (const OverflowError& e) {
    EXPECT_STREQ(e.what(), "collision table overflow: more than 32767 wall segments");
  }
  EXPECT_EQ(table.CollisionCount(), 32767);
  EXPECT_EQ(table.Records().size(), 32767u);
  // Still usable after the failure.
  Vector p{30, 0, 5};
  EXPECT_EQ(table.CheckCollision({30, 0, -10}, p), (Vector{30, 0, -5.5f}));
}

TEST(CollisionTable, RecordsKeepFieldsAndOrder) {
  CollisionTable table;
  table.AddCollision(kSegmentAlongX, 60, 120, 180);
  table.AddCollision(kSegmentAlongZ, 30.5f, -7, 2);
  ASSERT_EQ(table.CollisionCount(), 2);
  const auto& r = table.Records();
  EXPECT_EQ(r[0].AlongX, kSegmentAlongX);
  EXPECT_EQ(r[0].Length, 60);
  EXPECT_EQ(r[0].StartX, 120);
  EXPECT_EQ(r[0].StartZ, 180);
  EXPECT_EQ(r[1].AlongX, kSegmentAlongZ);
  EXPECT_EQ(r[1].Length, 30.5f);
  EXPECT_EQ(r[1].StartX, -7);
  EXPECT_EQ(r[1].StartZ, 2);
}

TEST(CollisionTable, IndexFollowsRecordsAddedAfterAQuery) {
  CollisionTable table;
  table.AddCollision(kSegmentAlongX, 60, 0, 60);
  Vector p{30, 0, 57};
  table.CheckCollision({30, 0, 50}, p);  // builds the index
  table.AddCollision(kSegmentAlongX, 60, 60, 60);
  p = {90, 0, 57};
  EXPECT_EQ(table.CheckCollision({90, 0, 50}, p), (Vector{90, 0, 54.5f}));
  table.Reset();
  EXPECT_EQ(table.CollisionCount(), 0);
  p = {90, 0, 57};
  EXPECT_EQ(table.CheckCollision({90, 0, 50}, p), (Vector{90, 0, 57}));
}

TEST(ModCollDetect, FreeFunctionsWorkOnTheInstalledTable) {
  EXPECT_THROW(TheCollisionTable(), Error);  // outside every game
  CollisionTable game;
  const Installed<CollisionTable>::Scope installed(game);
  for (const CollisionRecord& r : Block(2, 1)) AddCollision(r.AlongX, r.Length, r.StartX, r.StartZ);
  EXPECT_EQ(game.CollisionCount(), 4);
  EXPECT_EQ(CollisionCount(), 4);
  EXPECT_EQ(CollisionRecords()[3].StartX, 180);
  Vector a{150, 25, 55}, b{150, 25, 55};
  const Vector old{150, 25, 50};
  EXPECT_EQ(CheckCollision(old, a), (Vector{150, 0, 54.5f}));
  EXPECT_EQ(CheckCollisionLinear(old, b), (Vector{150, 0, 54.5f}));
  EXPECT_EQ(a.y, 25);
  {
    // A table installed inside takes over while it lives, then the game's is back.
    CollisionTable inner;
    const Installed<CollisionTable>::Scope inside(inner);
    EXPECT_EQ(CollisionCount(), 0);
  }
  EXPECT_EQ(CollisionCount(), 4);
  ResetCollisions();
  EXPECT_EQ(game.CollisionCount(), 0);
}

}  // namespace
}  // namespace gm
