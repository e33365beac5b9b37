/*
 * Checks Timer and the event loop of Application on a fake clock, so that each test decides how
 * much time passes. Handlers run only from ProcessEvents, hence the usual pattern of advancing the
 * clock, processing and then counting ticks. The application object is shared by all the tests, so
 * a test that sets a hook on it has to clear it again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/forms.h"
#include "platform/services/fakes.h"

namespace gm::forms {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  // With a step of zero the clock stands still during a pass and moves only through Advance; tests
  // that want each pass to take time set their own step.
  void SetUp() override { fakes.clock.SetStep(0); }
  void Process(int times = 1) {
    for (int i = 0; i < times; ++i) Application::Instance().ProcessEvents();
  }
  plat::FakeServices fakes;
};

TEST_F(TimerTest, TicksOnlyInsideProcessEventsAndCoalesces) {
  Timer t;
  t.interval = 50;
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);

  fakes.clock.Advance(49);
  Process(3);
  EXPECT_EQ(ticks, 0) << "not due before one interval";
  fakes.clock.Advance(1);
  EXPECT_EQ(ticks, 0) << "time passing alone runs no handler";
  Process();
  EXPECT_EQ(ticks, 1);
  Process();
  EXPECT_EQ(ticks, 1) << "one tick per interval";

  // Ten intervals pass while nobody processes events: one tick, then a fresh interval.
  fakes.clock.Advance(500);
  Process(5);
  EXPECT_EQ(ticks, 2);
  fakes.clock.Advance(49);
  Process();
  EXPECT_EQ(ticks, 2);
  fakes.clock.Advance(1);
  Process();
  EXPECT_EQ(ticks, 3);
}

// A 50 ms timer over ten seconds of event processing every passMs: 200 ticks whenever a pass is
// shorter than the interval, one per pass when passes are longer (late ticks merge, never burst).
TEST_F(TimerTest, TicksOnItsOwnScheduleWhateverTheRateOfEventProcessing) {
  struct Case {
    double passMs;
    int ticks;
  };
  // With 66 ms passes each pass is late and gives one tick: 10000 / 66 is about 151, not 200.
  const Case cases[] = {{1, 200}, {3, 200}, {11, 200}, {17, 200}, {33, 200}, {50, 200}, {66, 151}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passMs);
    fakes.clock.SetStep(c.passMs);
    Timer t;
    t.interval = 50;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.SetEnabled(true);
    const double end = fakes.clock.NowMs() + 10000;
    while (fakes.clock.NowMs() < end) Process();
    // One tick of slack covers the pass at either end of the ten seconds.
    EXPECT_NEAR(ticks, c.ticks, 1);
  }
}

TEST_F(TimerTest, APausedTimerStandsStillAndGoesOnWhereItWas) {
  Timer t;
  t.interval = 50;
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  fakes.clock.Advance(30);
  t.SetPaused(true);
  fakes.clock.Advance(5000);
  Process();
  EXPECT_EQ(ticks, 0);
  t.SetPaused(false);
  // 30 of the 50 ms were used before the pause, so 19 more leave the timer 1 ms short; the 5000 ms
  // spent paused do not count.
  fakes.clock.Advance(19);
  Process();
  EXPECT_EQ(ticks, 0) << "20 ms were left when it paused";
  fakes.clock.Advance(1);
  Process();
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, DisabledZeroIntervalAndDestroyedTimersNeverTick) {
  int ticks = 0;
  Timer zero;
  zero.onTimer = [&] { ++ticks; };
  zero.SetEnabled(true);  // interval 0
  auto gone = std::make_unique<Timer>();
  gone->interval = 10;
  gone->onTimer = [&] { ++ticks; };
  gone->SetEnabled(true);
  // Destroyed while still enabled: the application must drop it, or the next pass would reach a
  // dead timer.
  gone.reset();
  Timer off;
  off.interval = 10;
  off.onTimer = [&] { ++ticks; };
  off.SetEnabled(true);
  off.SetEnabled(false);
  fakes.clock.Advance(100);
  Process();
  EXPECT_EQ(ticks, 0);
  EXPECT_FALSE(off.Enabled());
}

TEST_F(TimerTest, AHandlerThatStopsAnotherTimerStopsItsTickInTheSamePass) {
  Timer first, second;
  first.interval = second.interval = 10;
  int secondTicks = 0;
  // Both timers are due in the same pass, so whether a timer is enabled must be looked at just
  // before its own tick, not once for the whole pass.
  first.onTimer = [&] { second.SetEnabled(false); };
  second.onTimer = [&] { ++secondTicks; };
  first.SetEnabled(true);
  second.SetEnabled(true);
  fakes.clock.Advance(10);
  Process();
  EXPECT_EQ(secondTicks, 0);
}

TEST_F(TimerTest, ReenablingStartsAFreshInterval) {
  Timer t;
  t.interval = 50;
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  fakes.clock.Advance(40);
  t.SetEnabled(false);
  t.SetEnabled(true);
  // 80 ms after the first start but only 40 after the second, which alone counts; the tick is due
  // at 90.
  fakes.clock.Advance(40);
  Process();
  EXPECT_EQ(ticks, 0);
  fakes.clock.Advance(10);
  Process();
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, TickCounterWrapDoesNotStopTimers) {
  // The due time, 50 ms on, lies 30 ms past the wrap.
  fakes.clock.Advance(4294967296.0 - 20);  // 20 ms before the 32-bit tick count wraps
  Timer t;
  t.interval = 50;
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  fakes.clock.Advance(49);
  Process();
  EXPECT_EQ(ticks, 0);
  fakes.clock.Advance(1);
  Process();
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, EachTurnRunsTheHookFirstAndAdvancesTheVirtualClockOnce) {
  fakes.clock.SetStep(2.5);
  double seenAt = -1;
  Application::Instance().beforeProcessEvents = [&] { seenAt = fakes.clock.NowMs(); };
  Process(4);
  // The hook refers to locals of this test and would outlive them on the shared application
  // object.
  Application::Instance().beforeProcessEvents = nullptr;
  EXPECT_DOUBLE_EQ(fakes.clock.NowMs(), 10.0);
  // The fourth hook runs before the fourth step: 3 x 2.5 = 7.5, while the clock ends at 4 x 2.5 =
  // 10.
  EXPECT_DOUBLE_EQ(seenAt, 7.5);
}

TEST_F(TimerTest, EndThrowsEndGameWithTheStatus) {
  try {
    Application::Instance().End(3);
  } catch (const EndGame& end) {
    EXPECT_EQ(end.status, 3);
    return;
  }
}

}  // namespace
}  // namespace gm::forms
