// The whole game, headless on the virtual clock with scripted keys: the splash, start-up
// failures, rounds, the overlay on the presented frame, restarts and the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/failpoint.h"
#include "support/game_fixture.h"

namespace gm {
namespace {

using testing::GameRun;

bool White(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 0xE0 && ((rgb >> 8) & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0;
}
bool Near(uint32_t rgb, uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((rgb >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

TEST(FullGame, SplashLastsTenSecondsAndResizesOnlyTheRenderSurface) {
  GameRun run;
  double menuAtMs = -1;
  bool creditFirst = false, titleSecond = false;
  run.onTurn = [&](frmMain& f) {
    const double t = run.fakes.clock.NowMs();
    if (t > 2000 && t < 2100)
      creditFirst = f.Label2.visible && !f.Label1.visible && !f.Picture1.visible;
    if (t > 3000 && t < 3012) f.Window().SetClientSize(500, 400);
    if (t > 7000 && t < 7100)
      titleSecond = !f.Label2.visible && f.Label1.visible && f.Picture1.visible;
  };
  run.loadMenu = [&](frmMain& f) {
    menuAtMs = run.fakes.clock.NowMs();
    EXPECT_EQ(f.Pic.bounds.width, 500);
    EXPECT_EQ(f.Pic.bounds.height, 400);
    EXPECT_EQ(Level().MapPath, run.app.Path() + "/Maps/Map1.mzr");
    EXPECT_EQ(Level().WallTexture, 2);
    EXPECT_EQ(Level().FloorTexture, 3);
    EXPECT_TRUE(Level().TransparentGhosts);
    EXPECT_TRUE(f.Label1.visible);
    EXPECT_FALSE(f.Picture1.visible);
    f.Window().InjectClose();  // closing with no map loaded ends the game normally
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(creditFirst);
  EXPECT_TRUE(titleSecond);
  EXPECT_GE(menuAtMs, 10000);
  EXPECT_LT(menuAtMs, 10500);
  EXPECT_EQ(run.fakes.cursor.count, 0);  // hidden at start-up, shown by the clean-up
}

TEST(FullGame, MissingDingEndsStartUpWithTheEnginesTextBeforeTheMenu) {
  GameRun run;
  run.app.Remove("Audio/Ding.wav");
  EXPECT_EQ(run.Run(), 1);
  EXPECT_FALSE(run.menuLoaded);
  ASSERT_EQ(run.fakes.messages.shown.size(), 1u);
  EXPECT_EQ(run.fakes.messages.shown[0].text,
            "Error in Creating 2DSoundBufferFromfile " + run.app.Path() + "/Audio/Ding.wav");
  EXPECT_EQ(run.fakes.messages.shown[0].caption, "Error");
}

TEST(FullGame, EngineFailuresShowTheirBoxesAndEndTheGame) {
  struct Case {
    const char* failPoint;
    std::string text, caption;
  };
  const Case cases[] = {
      // The scene cannot be made when the engine is created, during the splash.
      {"CreateLightRGB", "DirectX7 is not installed", frmMain::kTitle},
      // No device at all: the last report of the held start-up is shown.
      {"CreateDeviceFromSurface", "Error in creating RM Device or Viewport for current window size",
       "Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failPoint);
    GameRun run;
    plat::ScopedFailPoint fail(c.failPoint);
    EXPECT_EQ(run.Run(), 1);
    EXPECT_FALSE(run.menuLoaded);
    ASSERT_EQ(run.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(run.fakes.messages.shown[0].text, c.text);
    EXPECT_EQ(run.fakes.messages.shown[0].caption, c.caption);
    EXPECT_EQ(run.fakes.messages.shown[0].icon, plat::MessageIcon::Error);
  }
}

TEST(FullGame, AWindowOrSurfacesImpossibleAtTheAskedSizeFallBackToTheGamesOwnSize) {
  struct Case {
    const char* failPoint;
    int failures;  // the start-up's attempts at the asked size: the fallback's then work
    const char* says;
  };
  const Case cases[] = {
      {"CreateWindow", 1, "window frmMain cannot be made at 1000 x 700"},
      // The hardware device, then the software one: both refuse their screen surface.
      {"CreateSurface", 2, "the render surfaces cannot be made at 1000 x 700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failPoint);
    GameRun run;
    plat::ScopedFailPoint fail(c.failPoint, 0, c.failures);
    run.beforeLoad = [](frmMain& f) { f.Window().SetClientSize(1000, 700); };
    int width = 0, height = 0;
    run.loadMenu = [&](frmMain& f) {
      width = f.Window().ClientWidth();
      height = f.Window().ClientHeight();
      EXPECT_NE(f.Engine().Device(), nullptr);
      f.Window().InjectClose();
    };
    ::testing::internal::CaptureStderr();
    const int status = run.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.menuLoaded);
    EXPECT_TRUE(run.fakes.messages.shown.empty());
    EXPECT_EQ(width, frmMain::kClientWidth);
    EXPECT_EQ(height, frmMain::kClientHeight);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("800 x 600"), std::string::npos) << err;
  }
}

TEST(FullGame, FailuresWithoutAHandlerEndWithAMessageAndStatusOne) {
  struct Case {
    const char* name;
    std::string map;   // empty: no map file
    const char* gone;  // an asset removed, or null
    std::string says;
  };
  const Case cases[] = {
      {"map cannot be read", "", nullptr, "nothere.mzr"},
      {"start cell beyond 16 bits", "0,1,2,546,0,0,0,0,0,0,0,0,0\n-,O,\n", nullptr,
       "start cell (546, 0)"},
      {"ghost mesh cannot be loaded", testing::kCorridorMap, "Ghost.x", "Ghost.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    if (c.gone) run.app.Remove(c.gone);
    run.mapPath =
        c.map.empty() ? run.app.Path() + "/Maps/nothere.mzr" : run.app.WriteMap("m.mzr", c.map);
    EXPECT_EQ(run.Run(), 1);
    ASSERT_EQ(run.fakes.messages.shown.size(), 1u);
    EXPECT_NE(run.fakes.messages.shown[0].text.find(c.says), std::string::npos)
        << run.fakes.messages.shown[0].text;
  }
}

TEST(FullGame, FirstPassStepsAndTheOverlayCountsCoinsAtItsPlace) {
  GameRun run;
  run.mapPath = run.app.WriteMap("corridor.mzr", testing::kCorridorMap);
  int pass = 0;
  std::vector<uint32_t> frame;
  int W = 0, H = 0;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    ++pass;
    if (pass == 1) {
      // The first pass took a step: Up was held from the round start on.
      EXPECT_NEAR(f.Engine().CameraFrame()->GetPosition(nullptr).x, 95, 1e-4);
      run.fakes.keys.Release(plat::vk::Up);
    }
    if (pass == 5) {
      frame = f.Window().ReadPixels();
      W = f.Window().ClientWidth();
      H = f.Window().ClientHeight();
      f.Window().InjectKey(plat::vk::Escape, true);
    }
  };
  run.fakes.keys.Press(plat::vk::Up);
  EXPECT_EQ(run.Run(), 0);
  ASSERT_EQ(frame.size(), static_cast<size_t>(W * H));
  // "Coins left: 2" in white from ((W - 150) / 2, 10); nothing white elsewhere near the top.
  const int x0 = NearestInt32((W - 150) / 2.0);
  int inside = 0, outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < W; ++x) {
      if (!White(frame[y * W + x])) continue;
      (x >= x0 && x < x0 + 160 && y >= 10 && y < 45 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 30);
  EXPECT_EQ(outside, 0);
}

TEST(FullGame, StartFrameShowsWallsFloorAndSky) {
  GameRun run;
  // The example maze with the third and fourth ghosts out of the player's reach.
  std::string map = testing::kExampleMap;
  map.replace(0, map.find('\n'), "0,5,6,2,1,1,2,1,4,1,2,1,4");
  run.mapPath = run.app.WriteMap("example.mzr", map);
  std::vector<uint32_t> frame;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning || !frame.empty()) return;
    if (run.turns % 3 == 0) {
      frame = f.Window().ReadPixels();
      f.Window().InjectKey(plat::vk::Escape, true);
    }
  };
  EXPECT_EQ(run.Run(), 0);
  int wall = 0, floor = 0, sky = 0;
  for (uint32_t p : frame) {
    wall += Near(p, 0x208040, 40) || Near(p, 0x104020, 40);
    floor += Near(p, 0x308040, 40);
    sky += Near(p, 0x147DC8, 30);
  }
  const int n = static_cast<int>(frame.size());
  EXPECT_GT(wall, n / 100);
  EXPECT_GT(floor, n / 100);
  EXPECT_GT(sky, n / 100);
}

TEST(FullGame, CaughtThenSpaceRestartsTheRoundOnTheSameMaze) {
  GameRun run;
  run.mapPath = run.app.WriteMap("corridor.mzr", testing::kCorridorMap);
  enum { Live, Caught, Restarted, Done } phase = Live;
  int restarts = 0;
  int16_t segments = 0;
  uintptr_t firstDepth = 0;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    const plat::Frame* scene = f.Engine().SceneFrame().get();
    switch (phase) {
      case Live:
        segments = CollisionCount();
        // A ghost reaches the player; the spin follows while coins are left.
        Level().GhostFrames[1]->SetPosition(scene, 95, 2, 95);
        if (f.Eaten) {
          EXPECT_FALSE(f.enemytimer.Enabled());
          EXPECT_EQ(f.EatenBy, "Red Ghost");
          run.fakes.keys.Press(plat::vk::Space);
          phase = Caught;
        }
        break;
      case Caught:
        if (f.Playing) {  // the new round has begun
          run.fakes.keys.Release(plat::vk::Space);
          ++restarts;
          // Every round runs at the same stack depth: a restart unwinds the old round.
          char here = 0;
          const auto depth = reinterpret_cast<uintptr_t>(&here);
          if (restarts == 1) firstDepth = depth;
          EXPECT_EQ(depth, firstDepth);
          EXPECT_FALSE(f.Eaten);
          EXPECT_EQ(Level().CoinsLeft, 2);
          EXPECT_EQ(Level().CoinCount, 2);
          EXPECT_EQ(f.EatenBy, restarts == 1 ? "Red Ghost" : "Yellow Ghost") << restarts;  // kept
          EXPECT_EQ(CollisionCount(), segments);
          EXPECT_EQ(f.Engine().CameraFrame()->GetPosition(scene), (Vector{90, 25, 90}));
          EXPECT_TRUE(f.enemytimer.Enabled());
          phase = Restarted;
        }
        break;
      case Restarted:
        if (restarts < 20) {  // many restarts unwind instead of nesting
          Level().GhostFrames[0]->SetPosition(scene, 90, 2, 90);
          if (f.Eaten) {
            run.fakes.keys.Press(plat::vk::Space);
            phase = Caught;
          }
        } else {
          // Esc on the end screen ends the game.
          Level().GhostFrames[0]->SetPosition(scene, 90, 2, 90);
          if (f.Eaten) {
            f.Window().InjectKey(plat::vk::Escape, true);
            phase = Done;
          }
        }
        break;
      case Done:
        break;
    }
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(restarts, 20);
  EXPECT_EQ(phase, Done);
}

TEST(FullGame, AfterTheLastCoinGhostsMoveButCannotCatch) {
  GameRun run;
  run.mapPath = run.app.WriteMap("corridor.mzr", testing::kCorridorMap);
  int afterComplete = 0;
  Vector ghostBefore;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    plat::Frame& camera = *f.Engine().CameraFrame();
    const plat::Frame* scene = f.Engine().SceneFrame().get();
    if (Level().CoinsLeft == 2) camera.SetPosition(scene, 90, 25, 150);
    if (Level().CoinsLeft == 1) camera.SetPosition(scene, 90, 25, 210);
    if (Level().CoinsLeft == 0 && !f.Playing) {
      ++afterComplete;
      plat::Frame& ghost = *Level().GhostFrames[0];
      if (afterComplete == 1) {
        ghost.SetPosition(scene, 90, 2, 210);
        ghostBefore = ghost.GetPosition(scene);
      }
      if (afterComplete == 40) {
        EXPECT_FALSE(f.Eaten);
        EXPECT_TRUE(f.enemytimer.Enabled());
        EXPECT_NE(ghost.GetPosition(scene), ghostBefore);  // it went on stepping
        f.Window().InjectKey(plat::vk::Escape, true);
      }
    }
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_GE(afterComplete, 40);
}

}  // namespace
}  // namespace gm

namespace gm {
namespace {

// White pixels of a frame inside [x0, x1) x [y0, y1).
int WhiteIn(const std::vector<uint32_t>& frame, int W, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < y1 && y * W < static_cast<int>(frame.size()); ++y)
    for (int x = std::max(0, x0); x < std::min(x1, W); ++x) n += White(frame[y * W + x]);
  return n;
}

TEST(FullGame, ResizedRoundDrawsBothEndScreensAtTheNewSize) {
  GameRun run;
  run.mapPath = run.app.WriteMap("corridor.mzr", testing::kCorridorMap);
  std::vector<uint32_t> live, ended;
  int W = 0, H = 0, sinceResize = 0;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    plat::Frame& camera = *f.Engine().CameraFrame();
    const plat::Frame* scene = f.Engine().SceneFrame().get();
    if (f.Window().ClientWidth() != 1024) {
      f.Window().SetClientSize(1024, 768);  // the engine follows while the round runs
      return;
    }
    W = f.Window().ClientWidth();
    H = f.Window().ClientHeight();
    if (live.empty()) {
      if (++sinceResize == 3) live = f.Window().ReadPixels();
      return;
    }
    // The last coin and a ghost in the same step: both screens.
    if (Level().CoinsLeft == 2) camera.SetPosition(scene, 90, 25, 150);
    if (Level().CoinsLeft == 1) {
      camera.SetPosition(scene, 90, 25, 210);
      Level().GhostFrames[3]->SetPosition(scene, 90, 2, 210);
    }
    if (Level().CoinsLeft == 0 && f.Eaten && !f.Playing && ended.empty()) {
      ended = f.Window().ReadPixels();
      f.Window().InjectKey(plat::vk::Escape, true);
    }
  };
  EXPECT_EQ(run.Run(), 0);
  for (const auto& m : run.fakes.messages.shown) ADD_FAILURE() << m.caption << ": " << m.text;
  ASSERT_EQ(W, 1024);
  ASSERT_EQ(H, 768);
  ASSERT_EQ(live.size(), 1024u * 768u);
  ASSERT_EQ(ended.size(), 1024u * 768u);
  // Ended: no counter; the hint from ((1024 - 375) / 2, 768 - 50) = (324.5 -> 324, 718);
  // "GNAM!" from (312, 184); the catcher's line from (372, 468).
  EXPECT_EQ(WhiteIn(ended, W, 0, 0, W, 60), 0);
  EXPECT_GT(WhiteIn(ended, W, 324, 718, 712, 768), 30);
  EXPECT_EQ(WhiteIn(ended, W, 0, 718, 317, 768), 0);
  EXPECT_GT(WhiteIn(ended, W, 312, 184, 712, 344), 300);
  EXPECT_GT(WhiteIn(ended, W, 372, 468, 672, 508), 30);
}

// The counter must show after the window grows. SDL's offscreen driver keeps a window's GL
// drawable at the size it was created with, so a grown window's top rows never reach the pixels
// read back there; this test runs on a real X display instead (game_test_x11, under xvfb).
TEST(FullGame, LiveCounterSurvivesAResize) {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER");
      driver && std::string(driver) == "offscreen")
    GTEST_SKIP() << "the offscreen driver does not resize a window's GL drawable";
  GameRun run;
  run.mapPath = run.app.WriteMap("corridor.mzr", testing::kCorridorMap);
  std::vector<uint32_t> live;
  int W = 0, sinceResize = 0;
  run.onTurn = [&](frmMain& f) {
    if (!Game().GameRunning) return;
    if (f.Window().ClientWidth() != 1024) {
      f.Window().SetClientSize(1024, 768);
      return;
    }
    W = f.Window().ClientWidth();
    if (++sinceResize == 3) {
      live = f.Window().ReadPixels();
      f.Window().InjectKey(plat::vk::Escape, true);
    }
  };
  EXPECT_EQ(run.Run(), 0);
  ASSERT_EQ(live.size(), 1024u * 768u);
  // The counter from ((1024 - 150) / 2, 10) = (437, 10).
  EXPECT_GT(WhiteIn(live, W, 437, 10, 597, 45), 30);
  EXPECT_EQ(WhiteIn(live, W, 0, 0, 432, 60), 0);
}

}  // namespace
}  // namespace gm
