// Keeps the round loop's frames at or below a rate: a loop ahead of its next frame sleeps in the
// event wait instead of drawing frames nobody sees.
#pragma once

namespace gm {

class FramePacer {
 public:
  // maxFps 0: frames are never held back.
  explicit FramePacer(double maxFps) : period_(maxFps > 0 ? 1.0 / maxFps : 0) {}
  // Called as a frame is drawn, at the clock's time `now` (seconds).
  void FrameDrawn(double now);
  // Whole milliseconds until the next frame is due, rounded up; 0 when it is due.
  int MsUntilNextFrame(double now) const;

 private:
  double period_;
  double next_ = 0;
};

}  // namespace gm
