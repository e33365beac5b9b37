// The round start, the round loop, leaving the game, and the window's control handlers.
#include <cmath>
#include <optional>

#include "collision/modCollDetect.h"
#include "game/frame_pacer.h"
#include "game/frmMain.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "game/player_options.h"
#include "game/round_signal.h"
#include "game/step_schedule.h"
#include "ghosts/ghost_state.h"
#include "ghosts/ghost_steps.h"
#include "level/actors.h"
#include "level/level_state.h"
#include "level/map_loader.h"
#include "level/random_maze.h"
#include "platform/services/services.h"

namespace gm {

void frmMain::OpenMap(const std::string& mapPath) {
  if (const std::optional<int> size = RandomMazeSizeOf(mapPath))
    LoadRandomMaze(state_.level, state_.collisions, *size, TheMazeSeeds().Take());
  else
    LoadMap(state_.level, state_.collisions, mapPath);
  Via();
}

void frmMain::Via() {
  for (;;) {
    try {
      RoundStart();
      RoundLoop();
    } catch (const RestartSignal&) {
      // Space on an end screen: the same maze, a new round. The restart cut its pass short of
      // the event processing, so held Space can restart round after round without one: the
      // pass still ends (a virtual clock moves on), and a close asked for meanwhile (the close
      // button, SIGTERM) ends the game here, as its event would have.
      plat::services().clock->EndOfPass();
      if (forms::Application::Instance().CloseRequested()) {
        bool cancel = false;
        Form_QueryUnload(cancel, 0);
      }
      BuildNextMaze();
      continue;
    }
    Cleanup();
  }
}

void frmMain::RoundStart() {
  LevelState& level = state_.level;
  GameState& game = state_.game;
  if (CloseMenu) CloseMenu();
  plat::ShowCursor(false);
  Eaten = false;
  eventsSinceRoundStart_ = false;
  roundSteps_ = 0;
  completeLine_.clear();
  pauseWanted_ = paused_ = false;
  Heading = 0;
  Pitch = 0;
  // The centre of the start cell in 16-bit arithmetic: a start index above 545 overflows.
  int16_t x = 0, z = 0;
  try {
    x = Add16(Mul16(level.CellSize, level.PlayerStartX), 30);
    z = Add16(Mul16(level.CellSize, level.PlayerStartZ), 30);
  } catch (const OverflowError&) {
    throw Error("Map file " + level.MapPath + ": the player's start cell (" +
                std::to_string(level.PlayerStartX) + ", " + std::to_string(level.PlayerStartZ) +
                ") overflows 16-bit scene coordinates.");
  }
  BDirectx& dx = Engine();
  const plat::Frame* scene = dx.SceneFrame().get();
  dx.CameraFrame()->SetPosition(scene, x, 25, z);
  dx.CameraFrame()->SetOrientation(scene, static_cast<float>(std::cos(double(Heading))), Pitch,
                                   static_cast<float>(std::sin(double(Heading))), 0, 1, 0);
  game.GameRunning = true;
  CreatePlayers(state_.level, state_.ghosts);
  CreateCoins(state_.level);
  Playing = true;
  enemytimer.SetEnabled(true);
  PlayEffect(game.IntroSound, game.IntroSound3D);
  if (onRoundStart) onRoundStart();
}

void frmMain::RoundLoop() {
  GameState& game = state_.game;
  StepSchedule steps(plat::Timer());  // the first pass takes a step
  // On a virtual clock every pass takes its fixed time: frames are not paced there.
  FramePacer frames(plat::services().clock->IsVirtual() ? 0 : window_.FrameCapHz());
  forms::Application& app = forms::Application::Instance();
  while (game.GameRunning) {
    if (window_.Minimized()) {
      StandStillWhileMinimized(steps);
      continue;
    }
    FollowPause(steps);
    UpdateMouseCapture();
    if (!paused_)
      for (int due = steps.TakeDue(plat::Timer()); due > 0; --due) Step();
    frames.FrameDrawn(plat::Timer());
    Engine().Render();
    if (onFrame) onFrame();
    // Esc held, or tapped since the last pass: the key query remembers a press between polls.
    if (game.KeyEscDown || ActionHeld(Action::Quit)) game.GameRunning = false;
    forms::DoEvents();
    eventsSinceRoundStart_ = true;
    // Ahead of the next frame: sleep in the event wait. Ticks and events that come meanwhile are
    // processed as they come, still between this pass and the next.
    for (int ms; game.GameRunning && (ms = frames.MsUntilNextFrame(plat::Timer())) > 0;) {
      app.WaitForEvents(ms);
      forms::DoEvents();
    }
  }
}

void frmMain::Step() {
  const LevelState& level = state_.level;
  if (!Eaten && level.CoinsLeft > 0) {
    SteerPlayer();
    ++roundSteps_;
    if (onStep) onStep();
    if (level.CoinsLeft == 0 && !Eaten && RecordTime) {
      const int64_t stepMs = std::lround(StepSchedule::kStepSeconds * 1000);
      completeLine_ = RecordTime(level.MapPath, (roundSteps_ - 1) * stepMs);
    }
  } else if (Playing) {
    Playing = false;  // the outcome: caught, or no coin left
    if (onRoundOver) onRoundOver();
  }
  if (!Playing && level.CoinsLeft > 0) SpinCamera();
}

void frmMain::StandStillWhileMinimized(StepSchedule& steps) {
  // Nothing is drawn and the round stands still: no step, no ghost tick, until the window is
  // back, and then both go on where they were.
  GameState& game = state_.game;
  steps.Pause(plat::Timer());
  enemytimer.SetPaused(true);
  UpdateMouseCapture();
  while (game.GameRunning && window_.Minimized()) {
    forms::Application::Instance().WaitForEvents(forms::Application::kMaxSleepMs);
    forms::DoEvents();
    if (game.KeyEscDown) game.GameRunning = false;
  }
  if (paused_) return;  // a paused round stays paused when the window comes back
  enemytimer.SetPaused(false);
  steps.Resume(plat::Timer());
}

void frmMain::Cleanup() {
  LevelState& level = state_.level;
  for (int i = 0; i < level.MapSizeX; ++i)
    for (int j = 0; j < level.MapSizeZ; ++j)
      if (level.CellFrames.Contains(i, j)) level.CellFrames.at(i, j).reset();
  for (auto& mesh : level.WallMeshes) mesh.reset();
  level.FloorMesh.reset();
  for (int g = 0; g < kGhostSlots; ++g) {
    level.GhostFrames[g].reset();
    level.GhostMeshes[g].reset();
  }
  GameState& game = state_.game;
  // Each effect's 2D buffer, then its 3D buffer: Intro, Ding, Eaten, Complete.
  game.IntroSound.reset();
  game.IntroSound3D.reset();
  game.DingSound.reset();
  game.DingSound3D.reset();
  game.EatenSound.reset();
  game.EatenSound3D.reset();
  game.CompleteSound.reset();
  game.CompleteSound3D.reset();
  if (engine_) engine_->SetEvents(nullptr);
  window_.CaptureMouse(false);
  plat::ShowCursor(true);
  forms::Application::Instance().End(0);
}

void frmMain::Pic_KeyDown(int KeyCode, int) {
  const std::optional<Action> action = Bindings().ActionOf(KeyCode);
  if (action == Action::Quit) state_.game.KeyEscDown = true;
  if (action == Action::Pause || KeyCode == plat::vk::PadStart) TogglePause();
  if (action == Action::Mute) SetMuted(!Options().muted);
  if (KeyCode == plat::vk::Space || KeyCode == plat::vk::Return || KeyCode == plat::vk::PadStart)
    AnswerSplash(SplashAnswer::Skip);
  if (KeyCode == plat::vk::Escape) AnswerSplash(SplashAnswer::Quit);
}

void frmMain::Pic_KeyUp(int KeyCode, int) {
  if (Bindings().ActionOf(KeyCode) == Action::Quit) state_.game.KeyEscDown = false;
}

void frmMain::Form_Resize() {
  // Before play (the splash, the menu) a full-screen switch keeps "LOADING..." in the middle.
  if (!state_.game.GameRunning) LayOutSplash();
  Pic.bounds.left = 0;
  Pic.bounds.top = 0;
  Pic.bounds.width = window_.ClientWidth();
  Pic.bounds.height = window_.ClientHeight();
  if (state_.game.GameRunning && engine_ && !engine_->IsFullScreen()) {
    // The rebuild falls back from the hardware device to the software one like the start-up,
    // so its reports are held the same way; only a rebuild that leaves no device is fatal.
    const bool rebuilt = WithError4Held([this] {
      engine_->Resize(NearestInt32(Pic.bounds.width), NearestInt32(Pic.bounds.height));
      return engine_->Device() != nullptr;
    });
    if (!rebuilt) Fail(heldError4_.empty() ? "Error in Resize" : heldError4_, "Error");
  }
}

void frmMain::Form_QueryUnload(bool&, int) {
  state_.game.GameRunning = false;
  Cleanup();
}

void frmMain::enemytimer_Timer() {
  LevelState& level = state_.level;
  GhostBoard board{level.MapSizeX, level.MapSizeZ,
                   [&level](long ix, long iz) { return IsCellOpenToGhosts(level, ix, iz); }};
  EnemyTick(state_.ghosts, board, {&level.GhostFrames, level.SceneFrame.get()}, level.CoinFrames,
            level.CoinCount);
  if (onTick) onTick();
}

}  // namespace gm
