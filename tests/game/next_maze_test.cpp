// Between rounds the maze may change: RANDOM MAZE carves a new one for every round from the next
// seed, and a map dropped on the game window during play replaces the maze at the restart. The
// old maze leaves the scene and the collision table whole.
#include <set>

#include "level/random_maze.h"
#include "support/game_fixture.h"

namespace gm::testing {
namespace {

// The map's cell texts, one string.
std::string CellsOf(LevelState& level) {
  std::string cells;
  for (const std::string& c : level.MapCells.Slots()) cells += c + ",";
  return cells;
}

// Runs the game on mapPath; in every round a ghost catches the player at once and Space
// restarts, until `rounds` rounds have begun; atRound runs once at the start of each.
void PlayRounds(GameRun& run, int rounds, const std::function<void(frmMain&, int)>& atRound) {
  int round = 0;
  bool spaceHeld = false;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    if (f.Eaten) {
      run.fakes.keys.Press(plat::vk::Space);
      spaceHeld = true;
      return;
    }
    if (!f.Playing) return;
    if (round == 0 || spaceHeld) {  // a round has begun
      run.fakes.keys.Release(plat::vk::Space);
      spaceHeld = false;
      atRound(f, ++round);
      if (round == rounds) {
        f.Window().InjectKey(plat::vk::Escape, true);
        return;
      }
    }
    Level().GhostFrames[1]->SetPosition(f.Engine().SceneFrame().get(), 95, 2, 95);
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(round, rounds);
}

TEST(NextMaze, ARandomMazeIsNewEveryRoundFromTheNextSeed) {
  GameRun run;
  run.maxTurns = 2000;
  run.mapPath = RandomMazePath(1);  // MEDIUM
  TheMazeSeeds().SetFirst(7);
  std::set<std::string> mazes;
  std::set<uint32_t> seeds;
  size_t sceneChildren = 0;
  int16_t segments = 0;
  PlayRounds(run, 5, [&](frmMain& f, int round) {
    SCOPED_TRACE(round);
    LevelState& level = Level();
    EXPECT_EQ(level.MapPath, "random-maze:MEDIUM");
    EXPECT_EQ(level.MapSizeX, kRandomMazeSizes[1].side);
    if (round == 1) {
      EXPECT_EQ(level.RandomMazeSeed, 7u);
    }
    seeds.insert(level.RandomMazeSeed);
    mazes.insert(CellsOf(level));
    // The same size has the same walls; nothing of an old maze stays in the scene.
    const size_t children = f.Engine().SceneFrame()->Children().size();
    if (round == 1) {
      sceneChildren = children;
      segments = CollisionCount();
    }
    EXPECT_EQ(children, sceneChildren);
    EXPECT_EQ(CollisionCount(), segments);
  });
  EXPECT_EQ(seeds.size(), 5u);
  EXPECT_EQ(mazes.size(), 5u);

  // The first seed plays the first maze again.
  GameRun again;
  again.mapPath = RandomMazePath(1);
  TheMazeSeeds().SetFirst(7);
  std::string first;
  PlayRounds(again, 1, [&](frmMain&, int) { first = CellsOf(Level()); });
  EXPECT_EQ(mazes.count(first), 1u);
}

TEST(NextMaze, AMapDroppedInPlayIsTheNextRoundsMaze) {
  GameRun run;
  run.mapPath = RandomMazePath(0);
  const std::string corridor = run.app.WriteMap("corridor.mzr", kCorridorMap);
  PlayRounds(run, 3, [&](frmMain& f, int round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      f.Form_DropFile(run.app.Path() + "/notes.txt");  // not a map: ignored
      f.Form_DropFile(corridor);
      EXPECT_EQ(Level().MapPath, "random-maze:SMALL") << "this round plays on";
      return;
    }
    // The dropped map from the next round on, and it stays.
    EXPECT_EQ(Level().MapPath, corridor);
    EXPECT_EQ(Level().MapSizeX, 3);
    EXPECT_EQ(Level().CoinCount, 2);
    EXPECT_EQ(CollisionCount(), 4 * 16);
  });
}

}  // namespace
}  // namespace gm::testing
