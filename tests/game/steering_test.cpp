// One steering step at a time on the engine's scene (no display): moves, walls, coins, ghosts,
// their sounds, and the keys that act on the yellow ghost.
#include <gtest/gtest.h>

#include <cmath>

#include "level/map_loader.h"
#include "support/game_fixture.h"

namespace gm {
namespace {

using testing::CountingSound;

// Tests call SteerPlayer directly instead of running the game loop, so each call is exactly one
// step. Level() and Game() reach the same data as state.level and state.game, which is how the
// helpers move what the constructor loaded.
class SteeringTest : public ::testing::Test {
 protected:
  SteeringTest() : fakes(app.Path()) {
    forms::Application::Instance().Init();
    form = std::make_unique<frmMain>(state);
    form->Engine();  // the scene, camera and factory; no display
    LevelState& level = state.level;
    level.CellSize = 60;
    level.WallTexture = 2;
    level.FloorTexture = 3;
    level.TextureTiling = 1;
    level.TransparentGhosts = true;
    GameState& game = state.game;
    // The fixture keeps its own pointers to these buffers, so a test can read how often each was
    // played after a step.
    game.DingSound = ding;
    game.EatenSound = eaten;
    game.CompleteSound = complete;
    LoadMap(level, state.collisions, app.WriteMap("example.mzr", testing::kExampleMap));
    form->RoundStart();
    GhostsFarAway();  // the example map's third ghost starts within reach of the player
  }
  ~SteeringTest() override { form.reset(); }

  plat::Frame& Camera() { return *form->Engine().CameraFrame(); }
  const plat::Frame* Scene() { return form->Engine().SceneFrame().get(); }
  Vector CameraPos() { return Camera().GetPosition(Scene()); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) form->SteerPlayer();
  }
  void PutCoin(int k, float x, float z) { Level().CoinFrames[k]->SetPosition(Scene(), x, 10, z); }
  // Must follow RoundStart, which puts the ghosts back on their start cells. The distance is far
  // beyond the 40-unit touch reach.
  void GhostsFarAway() {
    for (int g = 0; g < 4; ++g) Level().GhostFrames[g]->SetPosition(Scene(), 1000, 2, 1000 + g);
  }
  // Coin slots count from 1 to CoinCount, both included.
  void CoinsFarAway() {
    for (int k = 1; k <= Level().CoinCount; ++k) PutCoin(k, -1000, -1000);
  }

  // Declaration order matters: fakes is built from app's path and form from state, and members are
  // destroyed in reverse, so whatever is built on another member must come after it.
  testing::AppFolder app;
  plat::FakeServices fakes;
  std::shared_ptr<CountingSound> ding = std::make_shared<CountingSound>(),
                                 eaten = std::make_shared<CountingSound>(),
                                 complete = std::make_shared<CountingSound>();
  GameSession state;  // fresh for each test; outlives the window
  std::unique_ptr<frmMain> form;
};

TEST_F(SteeringTest, RoundStartsAtTheStartCellCentreLookingAlongX) {
  // With 60-unit cells this is the centre of cell (2, 1): 2 * 60 + 30 = 150 and 1 * 60 + 30 = 90.
  EXPECT_EQ(CameraPos(), (Vector{150, 25, 90}));
  plat::Vec3 dir, up;
  Camera().GetOrientation(Scene(), dir, up);
  EXPECT_NEAR(dir.x, 1, 1e-6);
  EXPECT_TRUE(Game().GameRunning);
  EXPECT_TRUE(form->Playing);
  EXPECT_FALSE(form->Eaten);
  EXPECT_TRUE(form->enemytimer.Enabled());
}

// If one key of a pair won instead, the camera would drift five units a step or the heading would
// move 0.05 a step, both far outside the tolerances.
TEST_F(SteeringTest, OpposingKeysCancel) {
  fakes.keys.Press(plat::vk::Up);
  fakes.keys.Press(plat::vk::Down);
  fakes.keys.Press(plat::vk::Left);
  fakes.keys.Press(plat::vk::Right);
  Steps(10);
  const Vector p = CameraPos();
  EXPECT_NEAR(p.x, 150, 1e-3);
  EXPECT_NEAR(p.z, 90, 1e-3);
  EXPECT_NEAR(form->Heading, 0, 1e-6);
}

TEST_F(SteeringTest, EachSteeringKeyActsOncePerStep) {
  struct Case {
    const char* key;
    int vk;
    float heading, pitch, x, eye;
  };
  // From the round start at (150, 25, 90) looking along +x, one step with the key held.
  const Case cases[] = {
      {"Left", plat::vk::Left, static_cast<float>(0 + 0.05), 0, 150, 25},
      {"Right", plat::vk::Right, static_cast<float>(0 - 0.05), 0, 150, 25},
      {"Up", plat::vk::Up, 0, 0, 155, 25},
      {"Down", plat::vk::Down, 0, 0, 145, 25},
      {"Page Up", plat::vk::PageUp, 0, static_cast<float>(0 - 0.01), 150, 25},
      {"Page Down", plat::vk::PageDown, 0, static_cast<float>(0 + 0.01), 150, 25},
      {"Z", plat::vk::Z, 0, 0, 150, 25.5f},
      {"X", plat::vk::X, 0, 0, 150, 24.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Puts position, heading and pitch back so that the cases do not add up. It also resets ghosts
    // and coins, so they are moved away after it, not before.
    form->RoundStart();
    GhostsFarAway();
    CoinsFarAway();
    fakes.keys.ReleaseAll();
    fakes.keys.Press(c.vk);
    form->SteerPlayer();
    // Heading and pitch are compared exactly, since one step from 0 is a single rounding to float.
    // The position goes through the orientation and gets a tolerance.
    EXPECT_EQ(form->Heading, c.heading);
    EXPECT_EQ(form->Pitch, c.pitch);
    const Vector p = CameraPos();
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.z, 90, 1e-4);
    EXPECT_EQ(p.y, c.eye);
  }
}

TEST_F(SteeringTest, WalkingIntoAWallStopsFiveAndAHalfFromIt) {
  // The block at cell (2, 0) has its high-z face on z = 60; walk toward -z at it.
  form->Heading = static_cast<float>(-3.14159265358979 / 2);
  fakes.keys.Press(plat::vk::Up);
  // That moves x to 155, still in front of the block, which spans x from 120 to 180.
  Steps(1);  // the first move goes along the orientation set by the round start: +x
  Steps(30);
  // From z = 90 the steps reach 85, 80, 75 and 70. The next would end at 65, only 5 from the face,
  // so it is held at 60 + 5.5, and the remaining steps change nothing.
  EXPECT_EQ(CameraPos().z, 65.5f);
  EXPECT_EQ(CameraPos().y, 25);
}

// The offset is applied on both axes at once, which tells a box from a circle: a coin 14.9 away on
// x and z is about 21 away in a straight line, yet it is taken.
TEST_F(SteeringTest, TouchBoxesAreStrictAndIgnoreHeight) {
  struct Case {
    const char* what;
    float d, eye;
    bool touches;
  };
  const Case cases[] = {
      {"coin", 14.9f, 25, true},  {"coin", 15, 25, false},  {"coin", 14.9f, 900, true},
      {"ghost", 39.9f, 25, true}, {"ghost", 40, 25, false}, {"ghost", 39.9f, -300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.d));
    // Also gives coin 1 its visual back and clears Eaten. Without that, the second coin case would
    // find the coin already taken by the first.
    form->RoundStart();
    GhostsFarAway();
    CoinsFarAway();
    Camera().SetPosition(Scene(), 150, c.eye, 90);
    const bool coin = std::string(c.what) == "coin";
    if (coin)
      PutCoin(1, 150 + c.d, 90 - c.d);
    else
      Level().GhostFrames[0]->SetPosition(Scene(), 150 - c.d, 2, 90 + c.d);
    const int left = Level().CoinsLeft;
    form->SteerPlayer();
    if (coin) {
      EXPECT_EQ(Level().CoinsLeft, c.touches ? left - 1 : left);
      // A taken coin keeps its frame and loses only its visual.
      EXPECT_EQ(Level().CoinFrames[1]->GetVisualCount(), c.touches ? 0 : 1);
    } else {
      EXPECT_EQ(form->Eaten, c.touches);
      EXPECT_EQ(form->Playing, !c.touches);
      EXPECT_EQ(form->enemytimer.Enabled(), !c.touches);
      if (c.touches) {
        EXPECT_EQ(form->EatenBy, "Yellow Ghost");
      }
    }
    EXPECT_EQ(CameraPos().y, c.eye);
  }
}

TEST_F(SteeringTest, EveryCoinTakenDingsAndTheLastOneCompletes) {
  CoinsFarAway();
  // All three lie on the player, so a single step must take every coin in reach and not stop at
  // the first.
  for (int k = 1; k <= 3; ++k) PutCoin(k, 150, 90);
  form->SteerPlayer();
  EXPECT_EQ(ding->plays, 3);
  EXPECT_EQ(complete->plays, 0);
  EXPECT_EQ(Level().CoinsLeft, 6);
  form->SteerPlayer();  // taken coins are never taken again
  EXPECT_EQ(ding->plays, 3);
  for (int k = 4; k <= 9; ++k) PutCoin(k, 150, 90);
  // The same step finds a ghost: both outcomes stand.
  Level().GhostFrames[2]->SetPosition(Scene(), 150, 2, 90);
  form->SteerPlayer();
  EXPECT_EQ(ding->plays, 9);
  EXPECT_EQ(complete->plays, 1);
  EXPECT_EQ(Level().CoinsLeft, 0);
  EXPECT_TRUE(form->Eaten);
  EXPECT_EQ(eaten->plays, 1);
  EXPECT_EQ(form->EatenBy, "Cyan Ghost");
}

// Each touching ghost plays the sound and overwrites EatenBy in slot order, so the check does not
// stop at the first catch.
TEST_F(SteeringTest, SeveralGhostsAtOnceLeaveTheHighestSlotsName) {
  for (int g : {0, 1, 3}) Level().GhostFrames[g]->SetPosition(Scene(), 150, 2, 90);
  form->SteerPlayer();
  EXPECT_EQ(eaten->plays, 3);
  EXPECT_EQ(form->EatenBy, "Green Ghost");
}

TEST_F(SteeringTest, SpinTurnsTheViewOneDegreePerStep) {
  for (int i = 0; i < 90; ++i) form->SpinCamera();
  plat::Vec3 dir, up;
  Camera().GetOrientation(Scene(), dir, up);
  // A quarter turn about +y takes the view from +x toward -z.
  EXPECT_NEAR(dir.x, 0, 1e-4);
  // Ninety small turns add up rounding, hence the tolerance. The position is compared exactly
  // because spinning must not move the camera.
  EXPECT_NEAR(dir.z, -1, 1e-4);
  EXPECT_EQ(CameraPos(), (Vector{150, 25, 90}));
}

TEST_F(SteeringTest, QWASMoveAndTurnTheYellowGhost) {
  plat::Frame& ghost = *Level().GhostFrames[0];
  const Vector start = ghost.GetPosition(Scene());
  fakes.keys.Press(plat::vk::Q);
  Steps(10);
  const Vector moved = ghost.GetPosition(Scene());
  // One unit along the body's own z, scaled 0.7: the body's +z after its quarter turn is +x.
  EXPECT_NEAR(moved.x - start.x, 0.7, 1e-4);
  EXPECT_NEAR(moved.z, start.z, 1e-4);
  // With Q still down, the next step would also move the ghost and the exact comparison of x below
  // would fail.
  fakes.keys.ReleaseAll();
  fakes.keys.Press(plat::vk::A);
  Steps(1);
  EXPECT_EQ(ghost.GetPosition(Scene()).x, moved.x);
}

// Buffers that write their name into a shared log when they are released.
struct ReleaseLog {
  std::vector<std::string> names;
};
class LoggedSound : public CountingSound {
 public:
  // The log is kept by reference and must outlive the buffer. The name is an inherited member, so
  // it is assigned in the body; it is still alive when this class's destructor reads it.
  LoggedSound(ReleaseLog& log, std::string n) : log_(log) { name = std::move(n); }
  ~LoggedSound() override { log_.names.push_back(name); }

 private:
  ReleaseLog& log_;
};
// The position and velocity calls are empty stubs; the test only watches when the object is
// destroyed.
class LoggedSound3D : public plat::Sound3DBuffer {
 public:
  LoggedSound3D(ReleaseLog& log, std::string n) : log_(log), name_(std::move(n)) {}
  ~LoggedSound3D() override { log_.names.push_back(name_); }
  void SetPosition(float, float, float, int32_t) override {}
  void SetVelocity(float, float, float, int32_t) override {}
  void GetPosition(float& x, float& y, float& z) const override { x = y = z = 0; }

 private:
  ReleaseLog& log_;
  std::string name_;
};

TEST_F(SteeringTest, CleanupReleasesEachEffectsPairInTurnAndEndsTheGame) {
  ReleaseLog log;
  GameState& game = Game();
  // The game gets the only reference to each of these buffers, so a name reaches the log at the
  // moment the game lets go of it.
  game.IntroSound = std::make_shared<LoggedSound>(log, "Intro");
  game.IntroSound3D = std::make_shared<LoggedSound3D>(log, "Intro3D");
  game.DingSound = std::make_shared<LoggedSound>(log, "Ding");
  game.DingSound3D = std::make_shared<LoggedSound3D>(log, "Ding3D");
  game.EatenSound = std::make_shared<LoggedSound>(log, "Eaten");
  game.EatenSound3D = std::make_shared<LoggedSound3D>(log, "Eaten3D");
  game.CompleteSound = std::make_shared<LoggedSound>(log, "Complete");
  game.CompleteSound3D = std::make_shared<LoggedSound3D>(log, "Complete3D");
  // Cleanup ends the game by throwing EndGame. If it returned normally, status would stay -1 and
  // the check below would fail.
  int status = -1;
  try {
    form->Cleanup();
  } catch (const EndGame& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected = {"Intro", "Intro3D", "Ding",     "Ding3D",
                                             "Eaten", "Eaten3D", "Complete", "Complete3D"};
  // Comparing the whole list checks the order and also that no buffer was skipped or is still
  // held.
  EXPECT_EQ(log.names, expected);
  // The level's frames must be let go as well; one cell and one ghost stand as samples.
  EXPECT_FALSE(Level().CellFrames.at(0, 0));
  EXPECT_FALSE(Level().GhostFrames[0]);
}

}  // namespace
}  // namespace gm
