// When the round loop's steps fall due: one every 0.01 s from the round's start, so the player
// walks 100 steps a second at any frame rate. A pass runs every step due by its time, but after a
// stall (a dragged window, a slow frame) at most a few, and the rest are dropped: the player
// never jumps across the maze.
#pragma once

#include <cstdint>

namespace gm {

class StepSchedule {
 public:
  static constexpr double kStepSeconds = 0.01;
  // Enough to keep the full pace down to about 20 frames a second, with some jitter.
  static constexpr int kMaxStepsPerPass = 6;

  // The first step is due at `start`.
  explicit StepSchedule(double start) : start_(start) {}

  // How many steps this pass runs at the clock's time `now` (seconds); the steps due beyond
  // kMaxStepsPerPass are dropped.
  int TakeDue(double now);
  // While paused no step falls due; resumed, the schedule goes on where it stood.
  void Pause(double now);
  void Resume(double now);
  // The clock's time at which the next step is due.
  double NextDue() const { return start_ + static_cast<double>(next_) * kStepSeconds; }

 private:
  double start_;
  int64_t next_ = 0;  // the next step to run: due at start_ + next_ * kStepSeconds
  double pausedAt_ = -1;
};

}  // namespace gm
