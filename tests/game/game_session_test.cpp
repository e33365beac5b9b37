// The game's state in one object: the accessors reach the session that lives, a run of the game
// makes its own, and nothing of one run or test is left for the next.
#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "support/game_fixture.h"

namespace gm {
namespace {

TEST(GameSession, TheAccessorsReachTheNewestSessionAndNothingOutsideOne) {
  EXPECT_THROW(Level(), Error);
  EXPECT_THROW(Game(), Error);
  EXPECT_THROW(Ghosts(), Error);
  EXPECT_THROW(TheCollisionTable(), Error);
  GameSession outer;
  outer.level.MapPath = "outer.mzr";
  {
    GameSession inner;
    EXPECT_EQ(&Level(), &inner.level);
    EXPECT_EQ(&Game(), &inner.game);
    EXPECT_EQ(&Ghosts(), &inner.ghosts);
    EXPECT_EQ(&TheCollisionTable(), &inner.collisions);
    EXPECT_EQ(Level().MapPath, "");  // fresh: nothing of the outer one
  }
  EXPECT_EQ(&Level(), &outer.level);
  EXPECT_EQ(&Game(), &outer.game);
  EXPECT_EQ(&Ghosts(), &outer.ghosts);
  EXPECT_EQ(&TheCollisionTable(), &outer.collisions);
  EXPECT_EQ(Level().MapPath, "outer.mzr");
}

TEST(GameSession, EachRunOfTheGameStartsFromAFreshStateThatGoesWithIt) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    testing::GameRun game;
    game.beforeLoad = [](frmMain& f) {
      EXPECT_EQ(&Level(), &f.State().level);
      EXPECT_EQ(f.State().level.MapPath, "");  // nothing of the run before
      EXPECT_EQ(f.State().level.CellSize, 0);
      EXPECT_FALSE(f.State().game.GameRunning);
    };
    game.loadMenu = [](frmMain& f) {
      f.State().level.CellSize = 7;  // what the run leaves behind must not reach the next
      f.Window().InjectClose();
    };
    EXPECT_EQ(game.Run(), 0);
    EXPECT_TRUE(game.menuLoaded);
    EXPECT_THROW(Level(), Error);
  }
}

}  // namespace
}  // namespace gm
