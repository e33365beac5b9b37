// One steering step: keys, coins, the catch test, the walls, and the camera's placement.
#include <cmath>

#include "collision/modCollDetect.h"
#include "game/frmMain.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "level/actors.h"
#include "level/level_state.h"
#include "platform/services/services.h"

namespace gm {

namespace {

// The player's box (half-width 10) overlaps a box of half-width `half` around p, on x and z
// only, each bound in single precision and strict.
bool Touches(const Vector& player, const Vector& p, float half) {
  const float px0 = player.x - 10.0f, px1 = player.x + 10.0f;
  const float pz0 = player.z - 10.0f, pz1 = player.z + 10.0f;
  const float x0 = p.x - half, x1 = p.x + half, z0 = p.z - half, z1 = p.z + half;
  return px0 < x1 && x0 < px1 && pz0 < z1 && z0 < pz1;
}

}  // namespace

void PlayEffect(const plat::SoundBufferPtr& sound, const plat::Sound3DBufferPtr& sound3D) {
  if (sound3D) sound3D->SetPosition(0, 0, 0, plat::ds::D3D_IMMEDIATE);
  if (sound) sound->Play(plat::ds::BPLAY_DEFAULT);
}

void frmMain::SteerPlayer() {
  BDirectx& dx = Engine();
  LevelState& level = state_.level;
  GameState& game = state_.game;
  plat::Frame& camera = *dx.CameraFrame();
  const plat::Frame* scene = dx.SceneFrame().get();
  const plat::FramePtr parent = camera.GetParent();

  LastPos = camera.GetPosition(parent.get());
  // The steps' numbers are doubles added to single-precision values, as they always were.
  if (ActionHeld(Action::TurnLeft)) Heading = static_cast<float>(Heading + 0.05);
  if (ActionHeld(Action::TurnRight)) Heading = static_cast<float>(Heading - 0.05);
  if (ActionHeld(Action::Forward)) camera.SetPosition(&camera, 0, 0, 5);
  if (ActionHeld(Action::Back)) camera.SetPosition(&camera, 0, 0, -5);
  if (ActionHeld(Action::LookDown)) Pitch = static_cast<float>(Pitch - 0.01);
  if (ActionHeld(Action::LookUp)) Pitch = static_cast<float>(Pitch + 0.01);
  if (ActionHeld(Action::EyeUp)) LastPos.y = static_cast<float>(LastPos.y + 0.5);
  if (ActionHeld(Action::EyeDown)) LastPos.y = static_cast<float>(LastPos.y - 0.5);
  MouseLookStep();  // the mouse turns and tilts in the same step as the keys
  Vector CameraPos = camera.GetPosition(parent.get());

  // Coins: taken ones are still tested; only the visual count stops a second take. The count
  // is a full int: a big open map holds more coins than 16 bits can count.
  for (int i = 1; i <= level.CoinCount; ++i) {
    plat::Frame& coin = *level.CoinFrames.at(i);
    const Vector CoinPos = coin.GetPosition(scene);
    if (!Touches(CameraPos, CoinPos, 5) || coin.GetVisualCount() < 1) continue;
    PlayEffect(game.DingSound, game.DingSound3D);
    coin.DeleteVisual(level.CoinMesh);
    level.CoinsLeft = level.CoinsLeft - 1;
    if (level.CoinsLeft == 0) PlayEffect(game.CompleteSound, game.CompleteSound3D);
  }

  Eaten = false;
  for (int slot = 0; slot < kGhostCount; ++slot) {
    const Vector EnemyCatchPos = level.GhostFrames[slot]->GetPosition(scene);
    if (!Touches(CameraPos, EnemyCatchPos, 30)) continue;
    PlayEffect(game.EatenSound, game.EatenSound3D);
    Eaten = true;
    Playing = false;
    enemytimer.SetEnabled(false);
    EatenBy = GhostName(slot);
  }

  CameraPos = state_.collisions.CheckCollision(LastPos, CameraPos);
  camera.SetPosition(parent.get(), CameraPos.x, LastPos.y, CameraPos.z);
  camera.SetOrientation(parent.get(), static_cast<float>(std::cos(double(Heading))), Pitch,
                        static_cast<float>(std::sin(double(Heading))), 0, 1, 0);

  plat::Frame& ghost0 = *level.GhostFrames[0];
  if (ActionHeld(Action::GhostForward))
    ghost0.AddTranslation(plat::CombineType::Before, 0, 0, 0.1f);
  if (ActionHeld(Action::GhostBack)) ghost0.AddTranslation(plat::CombineType::Before, 0, 0, -0.1f);
  if (ActionHeld(Action::GhostTurnLeft))
    ghost0.AddRotation(plat::CombineType::Before, 0, 1, 0, 0.01f);
  if (ActionHeld(Action::GhostTurnRight))
    ghost0.AddRotation(plat::CombineType::Before, 0, 1, 0, -0.01f);
}

void frmMain::SpinCamera() {
  Engine().CameraFrame()->AddRotation(plat::CombineType::Before, 0, 1, 0,
                                      static_cast<float>(3.14159265358979 / 180));
}

}  // namespace gm
