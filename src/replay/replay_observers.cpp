// What the driver watches: each turn of event processing runs the due commands; the game's
// observer hooks report round starts, steps, frames and ghost ticks.
#include <cmath>
#include <filesystem>
#include <optional>

#include "game/frmMain.h"
#include "level/level_state.h"
#include "level/random_maze.h"
#include "platform/forms/forms.h"
#include "platform/scene/scene.h"
#include "replay/process_memory.h"
#include "replay/replay_driver.h"

namespace gm::replay {

namespace {

// Frames and visuals under a frame, the frame itself included.
long long CountSceneObjects(const plat::Frame& frame) {
  long long n = 1 + frame.GetVisualCount();
  for (const plat::FramePtr& child : frame.Children())
    if (child) n += CountSceneObjects(*child);
  return n;
}

}  // namespace

void ReplayDriver::OnTurn() {
  WatchMenu();
  // Mouse look holds the pointer while a round is live: the log says when it takes and lets go.
  const bool captured = GameWindow() && GameWindow()->MouseCaptured();
  if (captured != pointerCaptured_)
    Log(EventRecord(Now(), "pointer").Int("captured", captured ? 1 : 0));
  pointerCaptured_ = captured;
  const double now = Now();
  // Take each command before running it: a command may run a nested turn (the menu's PLAY
  // plays the whole game inside its click).
  while (next_ < commands_.size() && commands_[next_].t <= now) {
    const size_t i = next_++;
    if (!ran_[i]) {
      ran_[i] = true;
      Execute(commands_[i]);
    }
  }
  if (implicitEndMs_ >= 0 && next_ == commands_.size() && now >= implicitEndMs_) EndByScript();
}

void ReplayDriver::RunDueOutsideInput() {
  const double now = Now();
  for (size_t i = next_; i < commands_.size() && commands_[i].t <= now; ++i) {
    if (ran_[i] || !IsOutsideInput(commands_[i])) continue;
    ran_[i] = true;
    Execute(commands_[i]);
  }
}

void ReplayDriver::WatchMenu() {
  forms::Window* menu = MenuWindow();
  const bool shown = menu && menu->Visible();
  if (shown && !menuShown_) {
    if (phase_ == 0) EndPhase(stats_.splash);
    Log(EventRecord(Now(), "menu"));
  }
  menuShown_ = shown;
}

void ReplayDriver::OnRoundStart() {
  // A round after the first is a restart from an end screen: the same maze, new ghosts and coins.
  if (++stats_.rounds > 1) Log(EventRecord(Now(), "restart"));
  if (phase_ < 2) {
    EndPhase(phase_ == 0 ? stats_.splash : stats_.menu);
    framesAtRoundStart_ = stats_.frames;
  }
  const LevelState& level = form_->State().level;
  coinsLeft_ = level.CoinsLeft;
  // What the menu chose: the map file, the textures and the ghosts' look.
  // A random maze: its size and seed, which --maze-seed and --maze-size play again.
  if (const std::optional<int> size = RandomMazeSizeOf(level.MapPath))
    Log(EventRecord(Now(), "maze")
            .Str("size", kRandomMazeSizes[*size].name)
            .Int("seed", level.RandomMazeSeed));
  // The file's own name: a backslash in it is part of the name, not a folder's end.
  Log(EventRecord(Now(), "round")
          .Int("coins", coinsLeft_)
          .Str("map", std::filesystem::path(level.MapPath).filename().string())
          .Int("wall", level.WallTexture)
          .Int("floor", level.FloorTexture)
          .Int("transparent", level.TransparentGhosts ? 1 : 0));
  stats_.residentKbAtRound.push_back(ResidentKb());
  stats_.heapKbAtRound.push_back(HeapInUseKb());
  const plat::FramePtr& scene = form_->State().level.SceneFrame;
  stats_.sceneObjectsAtRound.push_back(scene ? CountSceneObjects(*scene) : -1);
}

namespace {

// Counts one event at time t into a rate's first and last time.
void Mark(double t, double& first, double& last) {
  if (first < 0) first = t;
  last = t;
}

// Events per second between the first and the last one.
double RatePerSecond(long long count, double firstMs, double lastMs) {
  return count > 1 && lastMs > firstMs ? (count - 1) * 1000.0 / (lastMs - firstMs) : 0.0;
}

}  // namespace

double ReplayStats::StepsPerSecond() const {
  return RatePerSecond(steps, firstStepMs, lastStepMs);
}

double ReplayStats::TicksPerSecond() const {
  return RatePerSecond(ticks, firstTickMs, lastTickMs);
}

void ReplayDriver::OnStep() {
  ++stats_.steps;
  const double t = Now();
  Mark(t, stats_.firstStepMs, stats_.lastStepMs);
  // One record per coin taken in this step, then the catch: the order in which the step tests
  // them.
  const long long left = form_->State().level.CoinsLeft;
  while (coinsLeft_ > left) {
    --coinsLeft_;
    Log(EventRecord(t, "coin").Int("left", coinsLeft_));
  }
  coinsLeft_ = left;
  if (form_->Eaten) Log(EventRecord(t, "caught").Str("by", form_->EatenBy));
  if (!options_.trace) return;
  const plat::FramePtr& scene = form_->State().level.SceneFrame;
  const Vector cam = form_->Engine().CameraFrame()->GetPosition(scene.get());
  Log(EventRecord(t, "step")
          .FloatArray("cam", {cam.x, cam.y, cam.z})
          .Float("heading", form_->Heading)
          .Float("pitch", form_->Pitch),
      false);
}

void ReplayDriver::OnRoundOver() {
  // The level is complete when no coin is left, however that came (a map without coins too).
  if (form_->State().level.CoinsLeft == 0) Log(EventRecord(Now(), "complete"));
}

void ReplayDriver::OnTick() {
  ++stats_.ticks;
  Mark(Now(), stats_.firstTickMs, stats_.lastTickMs);
  if (!options_.trace) return;
  const LevelState& level = form_->State().level;
  std::vector<std::pair<float, float>> ghosts;
  for (int slot = 0; slot < kGhostCount; ++slot) {
    const plat::FramePtr& ghost = level.GhostFrames[slot];
    if (!ghost) {
      ghosts.emplace_back(NAN, NAN);
      continue;
    }
    const Vector p = ghost->GetPosition(level.SceneFrame.get());
    ghosts.emplace_back(p.x, p.z);
  }
  Log(EventRecord(Now(), "tick").FloatPairs("ghosts", ghosts), false);
}

}  // namespace gm::replay
