// End to end: held and tapped keys, and the ways out of the game, in every state it can be in.
#include <gtest/gtest.h>

#include "replay_run.h"

namespace gm::testing {
namespace {

// On this map a ghost starts within 40 units of the player: every round's first step is a catch.
constexpr const char* kGhostAtStart = "ghost_at_start.mzr";
constexpr const char* kPlay = "at 10100 click Label4\n";

TEST(ReplayInput, SpaceHeldAcrossRestartsRestartsAFewTimesThenStopsAndEscEnds) {
  const ReplayResult r = RunScriptOnMap("held-space", kGhostAtStart,
                                        std::string(kPlay) +
                                            "at 10500 key Space down\n"
                                            "at 10550 key Space up\n"
                                            "at 11000 key Esc down\n");
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto restarts = r.Of("restart");
  // One restart per pass of 11 ms while Space is down: 50 ms of Space, four to six restarts.
  EXPECT_GE(restarts.size(), 3u) << r.Log();
  EXPECT_LE(restarts.size(), 7u) << r.Log();
  for (size_t i = 1; i < restarts.size(); ++i) EXPECT_GT(restarts[i].t, restarts[i - 1].t);
  EXPECT_LE(restarts.back().t, 10572);
  EXPECT_EQ(r.Of("caught").size(), restarts.size() + 1);
  EXPECT_EQ(r.events.back().Str("reason"), "esc");
  EXPECT_LT(r.events.back().t, 11050);
}

// A press and release that both fall between two polls of the key still act once.
TEST(ReplayInput, ATapBetweenTwoPollsIsSeen) {
  // Esc in play ends the game.
  const ReplayResult esc = RunScriptOnMap(
      "tap-esc", "corridor_ghosts.mzr",
      std::string(kPlay) + "at 11000 key Esc down\nat 11001 key Esc up\nat 13000 end\n");
  ASSERT_EQ(esc.status, 0) << esc.Log();
  EXPECT_EQ(esc.events.back().Str("reason"), "esc") << esc.Log();
  EXPECT_LT(esc.events.back().t, 11050);

  // Left turns the player by one step's 0.05 rad, once.
  const ReplayResult left = RunScriptOnMap(
      "tap-left", "corridor_ghosts.mzr",
      std::string(kPlay) + "at 11000 key Left down\nat 11001 key Left up\nat 11500 end\n",
      {"--trace"});
  ASSERT_EQ(left.status, 0) << left.Log();
  const auto steps = left.Of("step");
  ASSERT_FALSE(steps.empty());
  EXPECT_FLOAT_EQ(static_cast<float>(steps.back().Num("heading")), 0.05f) << left.Log();

  // Space on the catch screen restarts the round, once.
  const ReplayResult space = RunScriptOnMap(
      "tap-space", kGhostAtStart,
      std::string(kPlay) + "at 10600 key Space down\nat 10601 key Space up\nat 11000 end\n");
  ASSERT_EQ(space.status, 0) << space.Log();
  EXPECT_EQ(space.Of("restart").size(), 1u) << space.Log();
}

// SIGTERM, SIGINT, SIGHUP and the close button end the game promptly wherever it is: the splash's
// waits, the menu, play, an end screen, and a run of restarts with Space held down for good.
TEST(ReplayInput, SignalsAndCloseEndTheGamePromptlyInEveryState) {
  struct Case {
    const char* name;
    std::string script;
    double at;
    const char* reason;
  };
  const std::string spaceHeld = std::string(kPlay) + "at 10500 key Space down\n";
  const Case cases[] = {
      {"splash-term", "at 3000 signal TERM\n", 3000, "signal"},
      {"splash-close", "at 7000 close game\n", 7000, "close"},
      {"menu-int", "at 10500 signal INT\n", 10500, "signal"},
      {"menu-hup", "at 10500 signal HUP\n", 10500, "signal"},  // a closed terminal
      {"play-hup", std::string(kPlay) + "at 11000 signal HUP\n", 11000, "signal"},
      {"play-term", std::string(kPlay) + "at 11000 signal TERM\n", 11000, "signal"},
      {"end-screen-term", std::string(kPlay) + "at 10700 signal TERM\n", 10700, "signal"},
      {"restarts-term", spaceHeld + "at 10700 signal TERM\n", 10700, "signal"},
      {"restarts-close", spaceHeld + "at 10700 close game\n", 10700, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult r = RunScriptOnMap(c.name, kGhostAtStart, c.script);
    ASSERT_EQ(r.status, 0) << r.Log();
    EXPECT_EQ(r.events.back().Str("reason"), c.reason) << r.Log();
    EXPECT_GE(r.events.back().t, c.at);
    EXPECT_LE(r.events.back().t, c.at + 50) << r.Log();
  }
}

}  // namespace
}  // namespace gm::testing
