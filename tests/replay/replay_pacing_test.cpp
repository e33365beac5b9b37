// End to end: the game's pace on the virtual clock, whatever the length of a pass.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "replay_run.h"

namespace gm::testing {
namespace {

// On this map the player walks a corridor of plain floor and the ghosts roam a walled-in ring.
ReplayResult RunOnCorridor(const std::string& name, const std::string& script,
                           std::vector<std::string> args) {
  return RunScriptOnMap(name, "walled_corridor.mzr", script, std::move(args));
}

double BenchFigure(const std::string& report, const std::string& label) {
  const size_t at = report.find(label + ": ");
  if (at == std::string::npos) return -1;
  return std::stod(report.substr(at + label.size() + 2));
}

// PLAY once the menu is up, even after passes of 250 ms.
constexpr const char* kUpHeld =
    "at 11000 click Label4\nat 11500 key Up down\nat 14500 key Up up\nat 14600 end\n";

// 100 steps and 20 ghost ticks a second with passes shorter than a step, as long as one, and
// longer; a pass after a stall takes six steps at most and one ghost tick.
TEST(ReplayPacing, StepsAndGhostTicksKeepTheirRateAtAnyPassLength) {
  struct Case {
    const char* passMs;
    double steps, ticks;
  };
  const Case cases[] = {{"3", 100, 20}, {"10", 100, 20}, {"33", 100, 20}, {"250", 24, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passMs);
    const ReplayResult r =
        RunOnCorridor(std::string("pace-") + c.passMs, kUpHeld, {"--pass-ms", c.passMs, "--bench"});
    ASSERT_EQ(r.status, 0) << r.Log();
    std::printf("pass %s ms: %s", c.passMs, r.out.c_str());
    EXPECT_NEAR(BenchFigure(r.out, "steering steps per clock second"), c.steps, 1) << r.out;
    EXPECT_NEAR(BenchFigure(r.out, "ghost ticks per clock second"), c.ticks, 1) << r.out;
  }
}

TEST(ReplayPacing, AMinimisedGameDrawsNothingAndTheRoundStandsStill) {
  const std::string script =
      "at 10100 click Label4\nat 10500 key Up down\n"
      "at 12000 minimize game\nat 14000 restore game\nat 15000 end\n";
  const ReplayResult r = RunOnCorridor("minimised", script, {"--trace", "--bench"});
  ASSERT_EQ(r.status, 0) << r.Log();
  int before = 0, during = 0, after = 0;
  for (const Event& e : r.events) {
    if (e.ev != "step" && e.ev != "tick") continue;
    (e.t <= 12011 ? before : e.t < 14000 ? during : after) += 1;
  }
  EXPECT_GT(before, 0);
  EXPECT_EQ(during, 0) << r.Log();
  EXPECT_GT(after, 0);
  // Play from about 10100 to 15000 less the two minimised seconds: steps at 100 a second.
  EXPECT_NEAR(BenchFigure(r.out, "steering steps"), 290, 3) << r.out;
}

// Same script, seed and pass length: the same events, byte for byte.
TEST(ReplayPacing, TheSameRunTwiceWritesTheSameEvents) {
  const ReplayResult a = RunOnCorridor("again-a", kUpHeld, {"--trace", "--pass-ms", "17"});
  const ReplayResult b = RunOnCorridor("again-b", kUpHeld, {"--trace", "--pass-ms", "17"});
  ASSERT_EQ(a.status, 0) << a.Log();
  const std::string eventsA = ReadFile(a.outDir + "/events.jsonl");
  EXPECT_FALSE(eventsA.empty());
  EXPECT_EQ(eventsA, ReadFile(b.outDir + "/events.jsonl"));
}

}  // namespace
}  // namespace gm::testing
