// Ghost movement on the 1.5-unit lattice: paths from the start corner, standing still, the body
// turns, and a long random walk that stays exact and inside the corridors.
#include <gtest/gtest.h>

#include <cmath>

#include "ghost_world.h"
#include "platform/services/fakes.h"

namespace gm {
namespace {

using testing::GhostWorld;

// The letters a ghost walked, one per moving tick, and the position where it came to rest.
struct Walk {
  std::string letters;
  Vector rest;
  int ticks = 0;
};

Walk WalkToTarget(GhostWorld& w, int i, int maxTicks = 200) {
  Walk walk;
  for (; walk.ticks < maxTicks; ++walk.ticks) {
    MoveEnemies(w.state, w.Scene());
    if (w.state.EnemyArrived[i]) break;
    walk.letters += static_cast<char>(w.state.EnemyDir[i]);
  }
  walk.rest = w.Pos(i);
  return walk;
}

std::string Repeat(const char* letter, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += letter;
  return s;
}

TEST(GhostPaths, FromTheStartCornerInCaseOrder) {
  struct Case {
    const char* name;
    int targetDx, targetDz;
    std::string letters;
    float restX, restZ;
  };
  // A ghost starts on the low corner (60, 2, 120) of cell (1, 2).
  const Case cases[] = {
      {"own cell", 0, 0, Repeat("O", 17) + Repeat("N", 17), 85.5f, 145.5f},
      {"cell iz - 1", 0, -1, Repeat("N", 17) + Repeat("E", 23), 85.5f, 85.5f},
      {"cell ix - 1", -1, 0, Repeat("O", 17) + Repeat("S", 23), 25.5f, 145.5f},
      {"cell iz + 1", 0, 1, Repeat("O", 57) + Repeat("N", 17), 85.5f, 205.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostWorld w({"XXXXX", "XOOOX", "XXXXX"});
    w.Spawn(0, 1, 2);
    w.state.EnemyArrived[0] = false;
    w.state.EnemyTargetX[0] = static_cast<int16_t>(1 + c.targetDx);
    w.state.EnemyTargetZ[0] = static_cast<int16_t>(2 + c.targetDz);
    const Walk walk = WalkToTarget(w, 0);
    EXPECT_EQ(walk.letters, c.letters);
    EXPECT_EQ(walk.rest, (Vector{c.restX, 2, c.restZ}));
  }
}

TEST(GhostPaths, GhostWithNoOpenNeighbourStaysOnItsRestPoint) {
  plat::FakeServices fakes("", 7);
  GhostWorld w({"XXX", "XOX", "XXX"});
  w.Spawn(0, 1, 1);
  for (int t = 0; t < 40; ++t) w.Tick();  // 17 + 17 steps to the rest point, then it stays
  for (int t = 0; t < 200; ++t) {
    w.Tick();
    EXPECT_EQ(w.Pos(0), (Vector{85.5f, 2, 85.5f}));
    EXPECT_EQ(w.state.EnemyTargetX[0], 1);
    EXPECT_EQ(w.state.EnemyTargetZ[0], 1);
  }
  EXPECT_FALSE(w.outsideAsked);
}

// Between two neighbouring rest points a ghost spends 40 moving ticks and one standing tick.
TEST(GhostPaths, DeadEndIsLeftByItsOnlyOpenSideIn41Ticks) {
  plat::FakeServices fakes("", 3);
  GhostWorld w({"XXXX", "XOOX", "XXXX"});
  w.Spawn(0, 1, 1);
  // Put the ghost on the rest point of (1, 1), arrived.
  w.frames[0]->SetPosition(w.root.get(), 85.5f, 2, 85.5f);
  w.Tick();  // chooses (1, 2): the only open neighbour, whatever the draws
  EXPECT_EQ(w.state.EnemyTargetZ[0], 2);
  int moving = 1;
  while (!w.state.EnemyArrived[0] && moving < 100) {
    w.Tick();
    ++moving;
  }
  EXPECT_EQ(moving, 41);
  EXPECT_EQ(w.Pos(0), (Vector{85.5f, 2, 145.5f}));
}

// The body's forward axis (its local +x after the creation turn is not applied here) follows
// the turn table: a reversal turns it by pi.
TEST(GhostPaths, TurnTableGivesTheClockwiseAngle) {
  const double q = 282.7433388230811 / 180;
  const Compass letters[] = {Compass::N, Compass::E, Compass::S, Compass::O};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      EXPECT_DOUBLE_EQ(TurnAngle(letters[a], letters[b]), q * ((b - a + 4) % 4))
          << static_cast<char>(letters[a]) << " to " << static_cast<char>(letters[b]);
  EXPECT_EQ(TurnAngle(Compass::N, Compass::S), 565.4866776461622 / 180);
  EXPECT_EQ(TurnAngle(Compass::N, Compass::O), 848.2300164692433 / 180);
  EXPECT_EQ(TurnAngle(Compass::None, Compass::S), 0);  // a slot no round has set
}

TEST(GhostPaths, AReversalTurnsTheBodyByPi) {
  GhostWorld w({"XXXXX", "XOOOX", "XXXXX"});
  w.Spawn(0, 1, 1);
  w.frames[0]->SetPosition(w.root.get(), 85.5f, 2, 85.5f);
  w.state.EnemyDir[0] = Compass::O;
  w.state.EnemyArrived[0] = false;
  w.state.EnemyTargetX[0] = 1;
  w.state.EnemyTargetZ[0] = 2;
  MoveEnemies(w.state, w.Scene());  // still "O": no turn
  plat::Vec3 dir0, up0, dir1, up1;
  w.frames[0]->GetOrientation(w.root.get(), dir0, up0);
  w.state.EnemyTargetZ[0] = 1;  // back where it came from
  MoveEnemies(w.state, w.Scene());
  EXPECT_EQ(w.state.EnemyDir[0], Compass::E);
  w.frames[0]->GetOrientation(w.root.get(), dir1, up1);
  EXPECT_NEAR(dir1.x, -dir0.x, 1e-6);
  EXPECT_NEAR(dir1.z, -dir0.z, 1e-6);
  EXPECT_NEAR(up1.y, 1, 1e-6);
}

bool OnLattice(float v) {
  // v = 60·k + 1.5·m exactly: v / 1.5 is a whole number (60 = 40 × 1.5).
  const double m = static_cast<double>(v) / 1.5;
  return m == std::floor(m);
}

TEST(GhostPaths, LongRandomWalkStaysExactAndInsideTheCorridors) {
  plat::FakeServices fakes("", 12345);
  GhostWorld w({
      "XXXXXXX",
      "XOOOOOX",
      "XOXOXOX",
      "XOOOOOX",
      "XOXXXOO",
      "XOOOOOO",
  });
  w.Spawn(0, 1, 1);
  w.Spawn(1, 3, 3);
  w.Spawn(2, 5, 6);  // on the grid's last line and column: the spare index is never entered
  w.Spawn(3, 5, 1);
  for (int t = 0; t < 5000; ++t) {
    w.Tick();
    for (int i = 0; i < 4; ++i) {
      const Vector p = w.Pos(i);
      ASSERT_EQ(p.y, 2);
      ASSERT_TRUE(OnLattice(p.x) && OnLattice(p.z)) << p.x << ", " << p.z;
      const int tx = w.state.EnemyTargetX[i], tz = w.state.EnemyTargetZ[i];
      ASSERT_EQ(w.rows[tx][tz], 'O') << "ghost " << i << " targets a closed cell";
    }
  }
  EXPECT_FALSE(w.outsideAsked);
}

}  // namespace
}  // namespace gm
