// Maps far larger than the shipped ones: more coins than a 16-bit count holds.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace gm {
namespace {

using testing::GameRun;

// A side x side open map: a wall border, every inner cell a coin, the player at (1, 1) and the
// four ghosts in the far corner.
std::string OpenMap(int side) {
  const std::string far = std::to_string(side - 2);
  std::string map = "0," + std::to_string(side) + "," + std::to_string(side) + ",1,1";
  for (int g = 0; g < 4; ++g) map += "," + far + "," + far;
  map += "\n";
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x)
      map += (x == 0 || z == 0 || x == side - 1 || z == side - 1) ? "X," : "O,";
    map += "\n";
  }
  return map;
}

// 200 x 200: 796 wall cells and 39,204 coins. The steps, a catch and a restart all count them.
TEST(HugeMap, MoreCoinsThanSixteenBitsPlayCatchAndRestart) {
  constexpr int kCoins = 198 * 198;
  GameRun run;
  run.mapPath = run.app.WriteMap("open200.mzr", OpenMap(200));
  int steps = 0, restarts = 0;
  size_t sceneChildren = 0;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    const plat::Frame* scene = f.Engine().SceneFrame().get();
    if (f.Playing && !f.Eaten) {
      EXPECT_EQ(Level().CoinCount, kCoins);
      if (restarts == 0 && ++steps == 3) {
        // The first steps took the start cell's coin; now a ghost reaches the player.
        EXPECT_EQ(Level().CoinsLeft, kCoins - 1);
        sceneChildren = f.Engine().SceneFrame()->Children().size();
        Level().GhostFrames[2]->SetPosition(scene, 90, 2, 90);
      }
      if (restarts == 1) {
        run.fakes.keys.Release(plat::vk::Space);
        EXPECT_EQ(Level().CoinsLeft, kCoins - 1);  // all back, less the start cell's
        // The old round's coins left the scene: the restart emptied every one of them.
        EXPECT_EQ(f.Engine().SceneFrame()->Children().size(), sceneChildren);
        f.Window().InjectKey(plat::vk::Escape, true);
      }
    } else if (f.Eaten && restarts == 0) {
      run.fakes.keys.Press(plat::vk::Space);
      restarts = 1;
    }
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.fakes.messages.shown.empty())
      << run.fakes.messages.shown.front().caption << ": " << run.fakes.messages.shown.front().text;
  EXPECT_EQ(restarts, 1);
  EXPECT_GE(steps, 3);
}

}  // namespace
}  // namespace gm
