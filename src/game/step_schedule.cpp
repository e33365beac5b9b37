#include "game/step_schedule.h"

#include <algorithm>
#include <cmath>

namespace gm {

int StepSchedule::TakeDue(double now) {
  if (pausedAt_ >= 0 || now < start_) return 0;
  // Steps 0 .. last are due by now. The tolerance absorbs the rounding of times that lie exactly
  // on a step (0.01 has no exact binary value).
  const auto last = static_cast<int64_t>(std::floor((now - start_) / kStepSeconds + 1e-6));
  const int64_t due = last + 1 - next_;
  if (due <= 0) return 0;
  next_ = last + 1;
  return static_cast<int>(std::min<int64_t>(due, kMaxStepsPerPass));
}

void StepSchedule::Pause(double now) {
  if (pausedAt_ < 0) pausedAt_ = now;
}

void StepSchedule::Resume(double now) {
  if (pausedAt_ < 0) return;
  start_ += std::max(now - pausedAt_, 0.0);
  pausedAt_ = -1;
}

}  // namespace gm
