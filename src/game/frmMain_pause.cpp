// Pausing a round (the pause key, a pad's Start, the window losing the keyboard) and mouse look.
#include <algorithm>

#include "game/frmMain.h"
#include "game/game_state.h"
#include "game/player_options.h"
#include "game/step_schedule.h"
#include "level/level_state.h"
#include "platform/services/services.h"

namespace gm {

namespace {

// Mouse travel: sensitivity 10 turns 0.002 rad a count; a tilt is a fifth of a turn, as the keys'
// 0.01 pitch step is a fifth of their 0.05 turn.
constexpr double kTurnPerCountAndSensitivity = 1.0 / 5000;
constexpr double kTiltPerTurn = 0.2;
// A step turns and tilts at most as far as the keys do in one step.
constexpr double kMostTurn = 0.05, kMostTilt = 0.01;

}  // namespace

void frmMain::TogglePause() {
  if (!state_.game.GameRunning) return;
  if (pauseWanted_)
    pauseWanted_ = false;
  else if (Playing)  // a live round; the end screens wait for Space anyway
    pauseWanted_ = true;
}

void frmMain::Form_LostFocus() {
  if (Options().pauseOnFocusLoss && state_.game.GameRunning && Playing) pauseWanted_ = true;
  window_.CaptureMouse(false);  // at once: the pointer belongs to the window that has the keys
}

void frmMain::FollowPause(StepSchedule& steps) {
  if (pauseWanted_ == paused_) return;
  paused_ = pauseWanted_;
  // As while minimised: the step clock and the ghost timer stop where they stand and go on
  // from there, so a pause neither gives nor takes a step or a tick.
  if (paused_) {
    steps.Pause(plat::Timer());
    enemytimer.SetPaused(true);
  } else {
    enemytimer.SetPaused(false);
    steps.Resume(plat::Timer());
  }
  if (onPause) onPause();
}

void frmMain::UpdateMouseCapture() {
  const bool live = state_.game.GameRunning && Playing && !Eaten && state_.level.CoinsLeft > 0 &&
                    !paused_ && !pauseWanted_;
  window_.CaptureMouse(Options().mouseLook && live && !window_.Minimized() &&
                       window_.HasDesktopFocus());
}

void frmMain::MouseLookStep() {
  if (!window_.MouseCaptured()) return;
  int dx = 0, dy = 0;
  window_.TakeMouseMotion(dx, dy);
  if (dx == 0 && dy == 0) return;
  const PlayerOptions& o = Options();
  const double perCount = o.mouseSensitivity * kTurnPerCountAndSensitivity;
  // Right turns right (as the Right key, Heading down); pushed away looks up (as Page Down).
  const double turn = std::clamp(-dx * perCount, -kMostTurn, kMostTurn);
  const double tilt =
      std::clamp((o.mouseInvertY ? dy : -dy) * perCount * kTiltPerTurn, -kMostTilt, kMostTilt);
  if (turn != 0) Heading = static_cast<float>(Heading + turn);
  if (tilt != 0) Pitch = static_cast<float>(Pitch + tilt);
}

}  // namespace gm
