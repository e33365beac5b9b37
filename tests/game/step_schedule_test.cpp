// The round loop's step schedule and frame pacing on made-up clock readings.
#include "game/step_schedule.h"

#include <gtest/gtest.h>

#include "game/frame_pacer.h"

namespace gm {
namespace {

// Steps over ten seconds of passes of a given length: 100 a second whether the passes are
// shorter than a step, exactly one, or longer; passes beyond six steps drop the rest.
TEST(StepSchedule, HundredStepsASecondAtAnyPassLengthAndAFewAfterAStall) {
  struct Case {
    double passMs;
    int steps;  // in the passes at 0, passMs, 2 passMs ... up to 10 s
  };
  const Case cases[] = {{1, 1001},  {3, 1000},  {10, 1001},       {11, 1000},
                        {17, 1000}, {33, 1000}, {250, 1 + 40 * 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passMs);
    StepSchedule schedule(5.0);
    int steps = 0, most = 0;
    for (int pass = 0; pass * c.passMs <= 10000; ++pass) {
      const int due = schedule.TakeDue(5.0 + pass * c.passMs / 1000.0);
      steps += due;
      most = std::max(most, due);
    }
    EXPECT_NEAR(steps, c.steps, 1);
    EXPECT_LE(most, StepSchedule::kMaxStepsPerPass);
  }
}

TEST(StepSchedule, TheFirstPassStepsAndAPauseShiftsTheScheduleByItsLength) {
  StepSchedule s(2.0);
  EXPECT_EQ(s.TakeDue(2.0), 1);
  EXPECT_EQ(s.TakeDue(2.005), 0);
  EXPECT_EQ(s.TakeDue(2.010), 1);
  s.Pause(2.015);
  EXPECT_EQ(s.TakeDue(7.0), 0) << "no step while paused";
  s.Resume(7.0);
  EXPECT_EQ(s.TakeDue(7.0), 0) << "the next step is still 5 ms away";
  EXPECT_EQ(s.TakeDue(7.005), 1);
  EXPECT_DOUBLE_EQ(s.NextDue(), 7.015);
}

TEST(FramePacer, HoldsFramesToTheCapWithoutBurstsAfterALateFrame) {
  FramePacer unpaced(0);
  unpaced.FrameDrawn(1.0);
  EXPECT_EQ(unpaced.MsUntilNextFrame(1.0), 0);

  FramePacer pacer(100);  // one frame each 10 ms
  pacer.FrameDrawn(1.000);
  EXPECT_EQ(pacer.MsUntilNextFrame(1.000), 10);
  EXPECT_EQ(pacer.MsUntilNextFrame(1.0075), 3);
  EXPECT_EQ(pacer.MsUntilNextFrame(1.010), 0);
  pacer.FrameDrawn(1.012);  // a little late: the next one keeps the 10 ms grid
  EXPECT_EQ(pacer.MsUntilNextFrame(1.012), 8);
  pacer.FrameDrawn(1.500);  // very late: one frame now, the next a full period on
  EXPECT_EQ(pacer.MsUntilNextFrame(1.500), 10);
}

}  // namespace
}  // namespace gm
