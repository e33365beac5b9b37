// The direction choice: the draws it makes, the stir before them, and the targets it yields at
// the edges of the grid.
#include <gtest/gtest.h>

#include <deque>

#include "ghost_world.h"
#include "platform/services/fakes.h"

namespace gm {
namespace {

using testing::GhostWorld;

// Hands out scripted draws (then 0.0 forever) and records the stirs.
class ScriptedRandom : public plat::RandomSource {
 public:
  explicit ScriptedRandom(std::deque<float> draws) : draws_(std::move(draws)) {}
  float Rnd() override {
    ++drawn;
    if (draws_.empty()) return 0.0f;
    const float r = draws_.front();
    draws_.pop_front();
    return r;
  }
  void Randomize(double seconds) override { stirs.push_back({seconds, drawn}); }
  struct Stir {
    double seconds;
    int drawsBefore;
  };
  int drawn = 0;
  std::vector<Stir> stirs;

 private:
  std::deque<float> draws_;
};

// r in [0, 1) for direction d: d = floor(4r) + 1.
float For(int d) {
  return (d - 1) * 0.25f + 0.1f;
}

struct ChoiceFixture : ::testing::Test {
  plat::FakeServices fakes;
  void Use(ScriptedRandom& r) { plat::services().random = &r; }
};

TEST_F(ChoiceFixture, DrawsUntilAnOpenSideAndStirsTheClockFirst) {
  // Cell (1, 1) of this maze is open only toward ix + 1 (direction 3).
  GhostWorld w({"XXX", "XOX", "XOX", "XXX"});
  w.state.EnemyGridX[0] = 1;
  w.state.EnemyGridZ[0] = 1;
  fakes.clock.Advance(4321);
  struct Case {
    std::deque<float> draws;
    int expected, draws_made;
  };
  const Case cases[] = {
      {{For(3)}, 3, 1},
      {{For(1), For(2), For(4), For(3)}, 3, 4},
      // Ten redraws of closed sides: the tenth stands, eleven draws in all.
      {{For(1), For(2), For(1), For(4), For(1), For(2), For(1), For(4), For(1), For(2), For(4)},
       4,
       11},
      {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, For(3)}, 1, 11},
  };
  for (const Case& c : cases) {
    ScriptedRandom random(c.draws);
    Use(random);
    EXPECT_EQ(static_cast<int>(newdirection(w.state, w.board, 0)), c.expected);
    EXPECT_EQ(random.drawn, c.draws_made);
    ASSERT_EQ(random.stirs.size(), 1u);
    EXPECT_EQ(random.stirs[0].seconds, 4.321);
    EXPECT_EQ(random.stirs[0].drawsBefore, 0);
    EXPECT_EQ(w.state.CellX, 1);
    EXPECT_EQ(w.state.CellZ, 1);
  }
}

TEST_F(ChoiceFixture, TargetsStayInsideTheGridAndOnOpenCells) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int ix, iz, direction;
    int targetX, targetZ;
  };
  const Case cases[] = {
      {"open neighbour taken", {"OOO"}, 0, 1, 4, 0, 2},
      {"closed neighbour: own cell", {"OXO"}, 0, 0, 4, 0, 0},
      {"low edge of iz", {"OO"}, 0, 0, 1, 0, 0},
      {"low edge of ix", {"OO", "OO"}, 0, 1, 2, 0, 1},
      {"spare index of ix is closed", {"OO", "OO"}, 1, 0, 3, 1, 0},
      {"spare index of iz is closed", {"OO"}, 0, 1, 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostWorld w(c.rows);
    w.Spawn(0, 0, 0);
    w.frames[0]->SetPosition(w.root.get(), 60.0f * c.ix + 25.5f, 2, 60.0f * c.iz + 25.5f);
    for (int i = 1; i < 4; ++i) w.state.EnemyActive[i] = false;
    // Eleven draws of the same direction: it stands whether open or not.
    ScriptedRandom random(std::deque<float>(11, For(c.direction)));
    Use(random);
    ChooseTargets(w.state, w.board, w.Scene());
    EXPECT_EQ(w.state.EnemyTargetX[0], c.targetX);
    EXPECT_EQ(w.state.EnemyTargetZ[0], c.targetZ);
    EXPECT_FALSE(w.state.EnemyArrived[0]);
    EXPECT_FALSE(w.outsideAsked);
  }
}

TEST_F(ChoiceFixture, OnlyActiveArrivedGhostsChooseAndCoinsSpinFiveDegreesPerTick) {
  GhostWorld w({"OOO", "OOO"});
  for (int i = 0; i < 4; ++i) w.Spawn(i, 0, 0);
  w.state.EnemyActive[1] = false;
  w.state.EnemyArrived[2] = false;  // already on its way: keeps its target
  w.state.EnemyTargetX[2] = 1;
  w.state.EnemyTargetZ[2] = 2;
  ScriptedRandom random({});
  Use(random);
  std::vector<plat::FramePtr> coins = {nullptr, plat::Frame::Create(w.root)};
  coins[1]->SetPosition(w.root.get(), 90, 10, 90);
  for (int t = 0; t < 72; ++t) EnemyTick(w.state, w.board, w.Scene(), coins, 1);
  EXPECT_TRUE(w.state.EnemyArrived[1]);  // never chose
  EXPECT_EQ(w.state.EnemyTargetX[2], 1);
  EXPECT_EQ(w.state.EnemyTargetZ[2], 2);
  // 72 spins of 5 degrees are one whole turn.
  plat::Vec3 dir, up;
  coins[1]->GetOrientation(w.root.get(), dir, up);
  EXPECT_NEAR(dir.z, 1, 1e-4);
  EXPECT_NEAR(dir.x, 0, 1e-4);
  EXPECT_EQ(coins[1]->GetPosition(w.root.get()), (Vector{90, 10, 90}));
}

}  // namespace
}  // namespace gm
