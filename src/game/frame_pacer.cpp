#include "game/frame_pacer.h"

#include <cmath>

namespace gm {

void FramePacer::FrameDrawn(double now) {
  // The next frame one period after this one was due, so the rate holds on average; a frame
  // that came late does not earn a burst of quick ones.
  next_ = now - next_ > period_ ? now + period_ : next_ + period_;
}

int FramePacer::MsUntilNextFrame(double now) const {
  if (period_ <= 0 || now >= next_) return 0;
  return static_cast<int>(std::ceil((next_ - now) * 1000.0 - 1e-6));
}

}  // namespace gm
