// End-to-end: the ghostmaze-replay binary plays the real game from scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/image/image.h"
#include "replay_run.h"

namespace gm::testing {
namespace {

// The names a "caught" record may give in its "by" field; a catch test looks them up with count,
// so their order is of no importance.
const std::set<std::string> kGhostNames = {"Yellow Ghost", "Red Ghost", "Cyan Ghost",
                                           "Green Ghost"};

// Each "coin" record follows the Ding it made, and "left" counts down by one from the round's
// coins.
void ExpectCoinsCountDown(const ReplayResult& r, long long coins) {
  // The parameter holds only until the first "round" record; each such record sets the count anew,
  // so a log with a restart can be checked in one pass.
  long long left = coins;
  for (size_t i = 0; i < r.events.size(); ++i) {
    const Event& e = r.events[i];
    if (e.ev == "round") left = static_cast<long long>(e.Num("coins"));
    if (e.ev != "coin") continue;
    EXPECT_EQ(e.Num("left"), left - 1) << e.line;
    left -= 1;
    // In a helper this assert returns from the helper alone, and the calling test carries on.
    ASSERT_GT(i, 0u);
    bool ding = false;
    // Walks back over the records that share the coin's time and stops at the first with another
    // time. The test comes before the decrement, so for i = 3 the body sees j = 2, 1, 0 and the
    // unsigned index is not used after it wraps.
    for (size_t j = i; j-- > 0 && r.events[j].t == e.t;)
      ding |= r.events[j].ev == "sound" && r.events[j].Str("name") == "Ding";
    EXPECT_TRUE(ding) << e.line;
  }
}

// The box around the overlay's white text (pixels near pure white: the scene has none).
struct TextBox {
  // The box starts inside out, so the first white pixel sets all four sides. With no white pixel
  // it stays that way, and right - left is hugely negative.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
TextBox WhiteTextBox(const plat::Image& shot) {
  TextBox b;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint32_t p = shot.argb[size_t(y) * shot.width + x];
      // The mask keeps the upper four bits of each colour and drops alpha: 0xF3F8FF passes,
      // 0xEFFFFF does not.
      if ((p & 0xF0F0F0) != 0xF0F0F0) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  return b;
}

// At the window's default size an end screen's text lies wholly inside the frame.
void ExpectTextInsideTheFrame(const plat::Image& shot, int minWidth) {
  const TextBox b = WhiteTextBox(shot);
  // A white pixel in the outermost row or column counts as text cut off by the frame, so the four
  // bounds are strict.
  EXPECT_GT(b.left, 0);
  EXPECT_GT(b.top, 0);
  EXPECT_LT(b.right, shot.width - 1);
  EXPECT_LT(b.bottom, shot.height - 1);
  // This is also the check that fails when there is no text at all: an untouched box passes the
  // four above.
  EXPECT_GE(b.right - b.left, minWidth);
}

TEST(ReplayGame, WalkThroughMap1TakesCoinsAndTracesEveryStepAndTick) {
  const ReplayResult r = RunReplay("walk", {"--trace", ScriptPath("walk_map1.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().ev, "end");
  EXPECT_EQ(r.events.back().Str("reason"), "script");

  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log();
  EXPECT_EQ(rounds[0].Num("coins"), 148);
  EXPECT_GE(rounds[0].t, 10000);  // after the ten-second splash
  EXPECT_GE(r.Of("coin").size(), 2u) << r.Log();
  ExpectCoinsCountDown(r, 148);
  EXPECT_TRUE(r.Of("caught").empty()) << r.Log();

  const auto steps = r.Of("step");
  ASSERT_GT(steps.size(), 200u);
  double lastT = 0;
  for (const Event& s : steps) {
    const std::vector<double> cam = s.Numbers("cam");
    // Guards cam[1] below, and the reads of cam[0] and cam[2] from the first step further down.
    ASSERT_EQ(cam.size(), 3u) << s.line;
    EXPECT_EQ(cam[1], 25) << s.line;  // the eye height never changes without Z or X
    EXPECT_TRUE(s.Has("heading") && s.Has("pitch")) << s.line;
    EXPECT_GE(s.t, lastT);
    lastT = s.t;
  }
  // 100 steps a second: with passes of 11 ms, one pass in eleven takes two.
  EXPECT_NEAR((steps.back().t - steps.front().t) / (steps.size() - 1), 10.0, 0.1);
  // The first step is at the start cell's centre, facing +x; the last faces +z, near 1.6 rad.
  EXPECT_NEAR(steps.front().Numbers("cam")[0], 510, 5.01);
  // Walking along +x leaves z alone, hence the tight bound here, while x above has room for a
  // first move of 5 units.
  EXPECT_NEAR(steps.front().Numbers("cam")[2], 630, 1e-3);
  // The tolerance is just over one turning step of 0.05 rad, so the heading may end one step to
  // either side of 1.6.
  EXPECT_NEAR(steps.back().Num("heading"), 1.6, 0.051);
  const auto ticks = r.Of("tick");
  ASSERT_GT(ticks.size(), 20u);
  for (const Event& t : ticks) ASSERT_EQ(t.Numbers("ghosts").size(), 8u) << t.line;

  // The screenshot is the presented frame: the counter in white at the top, sky, walls.
  const plat::Image shot = plat::LoadImageFile(r.outDir + "/walk.png");
  // The loop below computes its index with a fixed row length of 800, so another width has to stop
  // the test here.
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  int white = 0, colours = 0;
  std::set<uint32_t> seen;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t p = shot.argb[y * 800 + x] & 0xFFFFFF;
      white += ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0;
    }
  // Keeping four bits per channel merges near shades: 0x123456 and 0x1F3A5B both become 0x103050.
  // A frame of one flat colour would give a single entry, far from the 20 asked for.
  for (uint32_t p : shot.argb) seen.insert(p & 0xF0F0F0);
  colours = static_cast<int>(seen.size());
  EXPECT_GT(white, 30);
  EXPECT_GT(colours, 20);
}

TEST(ReplayGame, TheSameScriptAndSeedPlayTheSameGame) {
  const std::vector<std::string> args = {"--trace", "--size", "160x120",
                                         "--seed",  "7",      ScriptPath("walk_map1.txt")};
  const ReplayResult a = RunReplay("same-a", args);
  const ReplayResult b = RunReplay("same-b", args);
  ASSERT_EQ(a.status, 0) << a.Log();
  // Equal lengths come first, so the loop can index both logs with i.
  ASSERT_EQ(a.events.size(), b.events.size());
  // Whole log lines are compared, times included, so a shift in timing fails as much as a
  // different move.
  for (size_t i = 0; i < a.events.size(); ++i) ASSERT_EQ(a.events[i].line, b.events[i].line);
  // Another seed sends the ghosts elsewhere.
  std::vector<std::string> other = args;
  // Index 4 is the value after "--seed"; an argument added in front of it in args would move it.
  other[4] = "8";
  const ReplayResult c = RunReplay("same-c", other);
  std::vector<std::string> ticksA, ticksC;
  for (const Event& e : a.Of("tick")) ticksA.push_back(e.line);
  for (const Event& e : c.Of("tick")) ticksC.push_back(e.line);
  // One differing tick is enough. The lists must not be equal, so two runs without ticks would
  // fail as well.
  EXPECT_NE(ticksA, ticksC);
}

TEST(ReplayGame, ACatchShowsItsScreenAndSpaceRestartsTheRound) {
  // Runs on an application folder of its own, in which a small map with six coins takes the place
  // of map 1.
  TempAppFolder app("catch-app");
  app.UseMapAsMap1(MapPath("corridor_ghosts.mzr"));
  const ReplayResult r =
      RunReplay("catch", {"--app-dir", app.Path(), ScriptPath("catch_restart.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto caught = r.Of("caught");
  ASSERT_EQ(caught.size(), 1u) << r.Log();
  EXPECT_EQ(kGhostNames.count(caught[0].Str("by")), 1u) << caught[0].line;
  EXPECT_TRUE(r.Of("complete").empty());
  // The helper starts again from the second "round" record, so coins taken after the restart are
  // checked too.
  ExpectCoinsCountDown(r, 6);

  // Eaten plays in the step of the catch; the restart comes with Space and a full new round.
  std::vector<std::string> order;
  // Only the four kinds of record that mark the course of a game go into order; coins and other
  // sounds may fall between them without breaking the comparison.
  for (const Event& e : r.events) {
    if (e.ev == "sound" && e.Str("name") == "Eaten") {
      // Exact equality is meant: both records carry the time of the same step.
      EXPECT_EQ(e.t, caught[0].t);
    }
    if (e.ev == "round" || e.ev == "caught" || e.ev == "restart" || e.ev == "end")
      order.push_back(e.ev);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"round", "caught", "restart", "round", "end"}))
      << r.Log();
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 2u);
  EXPECT_EQ(rounds[1].Num("coins"), 6);
  EXPECT_GE(rounds[1].t, 14500);
  EXPECT_EQ(r.events.back().Str("reason"), "esc");

  // The catch screen: "GNAM!" in big white letters over the middle of the frame.
  const plat::Image shot = plat::LoadImageFile(r.outDir + "/caught.png");
  ASSERT_EQ(shot.width, 800);
  int white = 0;
  // The threshold is looser than the text box's: each channel needs only 0xE0 or more. The 1000
  // pixels must lie in columns 200 to 599 of rows 100 to 259.
  for (int y = 100; y < 260; ++y)
    for (int x = 200; x < 600; ++x) white += (shot.argb[y * 800 + x] & 0xE0E0E0) == 0xE0E0E0;
  EXPECT_GT(white, 1000);
  ExpectTextInsideTheFrame(shot, 300);
}

TEST(ReplayGame, TakingTheLastCoinCompletesTheLevel) {
  TempAppFolder app("complete-app");
  app.UseMapAsMap1(MapPath("two_coins.mzr"));
  const ReplayResult r =
      RunReplay("complete", {"--app-dir", app.Path(), ScriptPath("complete_level.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto coins = r.Of("coin");
  // Exactly the map's two coins, which also makes coins[1] below valid.
  ASSERT_EQ(coins.size(), 2u) << r.Log();
  EXPECT_EQ(coins[1].Num("left"), 0);
  const auto complete = r.Of("complete");
  ASSERT_EQ(complete.size(), 1u) << r.Log();
  // The step after the last coin's ends the round: that is where the outcome is logged.
  EXPECT_GT(complete[0].t, coins[1].t);
  // At 100 steps a second this leaves room for about ten steps, though the outcome is expected in
  // the next one.
  EXPECT_LT(complete[0].t, coins[1].t + 100);
  bool completeSound = false;
  for (const Event& e : r.Of("sound")) completeSound |= e.Str("name") == "Complete";
  EXPECT_TRUE(completeSound);
  EXPECT_TRUE(r.Of("caught").empty());
  ASSERT_EQ(r.Of("restart").size(), 1u) << r.Log();
  // The restarted round has both coins back, rather than going on with none left.
  EXPECT_EQ(r.Of("round").back().Num("coins"), 2);
  EXPECT_EQ(r.events.back().Str("reason"), "close");
  // "LEVEL" above "COMPLETE", the wider row, both whole at 800 x 600.
  const plat::Image shot = plat::LoadImageFile(r.outDir + "/complete.png");
  ASSERT_EQ(shot.width, 800);
  // The wide minimum of 550 is for the "COMPLETE" row; a box around a much narrower word would
  // fail.
  ExpectTextInsideTheFrame(shot, 550);
}

TEST(ReplayGame, F11SwitchesFullScreenAndBackWhileTheRoundGoesOn) {
  const ReplayResult r = RunReplay("fullscreen", {ScriptPath("fullscreen.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const plat::Image windowed = plat::LoadImageFile(r.outDir + "/windowed.png");
  const plat::Image full = plat::LoadImageFile(r.outDir + "/full.png");
  const plat::Image back = plat::LoadImageFile(r.outDir + "/back.png");
  EXPECT_EQ(windowed.width, 800);
  EXPECT_EQ(windowed.height, 600);
  // Compares pixel areas, so the test needs a display larger than 800 x 600; on one of just that
  // size the two would be equal and this would fail.
  EXPECT_GT(full.width * full.height, 800 * 600) << "full screen takes the display's size";
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.height, 600);
  EXPECT_TRUE(r.Of("caught").empty());
  // A restart would log a second "round" record.
  EXPECT_EQ(r.Of("round").size(), 1u) << "the switch neither ends nor restarts the round";
  EXPECT_EQ(r.events.back().Str("reason"), "script");
}

TEST(ReplayGame, AMissingWallTextureEndsWithItsMessage) {
  TempAppFolder app("missing-app");
  app.DropGraphic("wall2.bmp");
  const ReplayResult r =
      RunReplay("missing", {"--app-dir", app.Path(), ScriptPath("play_default.txt")});
  // A failed start-up exits with 1; a bad command line or script exits with 2, as the last test
  // checks.
  EXPECT_EQ(r.status, 1) << r.Log();
  const auto messages = r.Of("message");
  ASSERT_EQ(messages.size(), 1u) << r.Log();
  EXPECT_NE(messages[0].Str("text").find("wall2.bmp"), std::string::npos) << messages[0].line;
  // The error comes before play, so no round is logged, yet the log is still closed by an "end"
  // record with its reason.
  EXPECT_TRUE(r.Of("round").empty());
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().ev, "end");
  EXPECT_EQ(r.events.back().Str("reason"), "error");
}

TEST(ReplayGame, TheMenuIsShownHoveredPagedAndQuit) {
  const ReplayResult r = RunReplay("menu", {ScriptPath("menu_quit.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  std::vector<std::string> order;
  for (const Event& e : r.events) order.push_back(e.ev);
  // The full list of records is compared, so an extra message, sound or round in the log fails the
  // test.
  EXPECT_EQ(order, (std::vector<std::string>{"menu", "end"})) << r.Log();
  EXPECT_EQ(r.events.back().Str("reason"), "quit");

  const plat::Image main = plat::LoadImageFile(r.outDir + "/main.png");
  const plat::Image select = plat::LoadImageFile(r.outDir + "/select.png");
  ASSERT_EQ(main.width, 477);
  ASSERT_EQ(main.height, 332);
  // Equal pixel counts let the loop below use one index for both pictures.
  ASSERT_EQ(select.argb.size(), main.argb.size());
  int red = 0, differ = 0;
  for (size_t i = 0; i < main.argb.size(); ++i) {
    const uint32_t p = main.argb[i] & 0xFFFFFF;
    red += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
    // The exclusive or is nonzero when any colour bit differs; alpha is masked off on both sides.
    differ += (p ^ (select.argb[i] & 0xFFFFFF)) != 0;
  }
  EXPECT_GT(red, 100);  // the pointer rests on PLAY
  // 5000 of the 158364 pixels is about 3 percent, more than a changed label colour alone is likely
  // to give, so the page itself must have changed.
  EXPECT_GT(differ, 5000);
}

TEST(ReplayGame, BadCommandLinesAndScriptsExitTwoNamingTheProblem) {
  const std::string dir = FreshFolder("bad");
  const std::string script = dir + "/bad.txt";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("# fine so far\nat 100 key Up down\n\nat 200 key Warp down\n", f);
    // Closing writes the buffered text out, so the file is complete before the replay program
    // reads it.
    std::fclose(f);
  }
  ReplayResult r = RunReplay("bad-script", {script});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.txt line 4"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Warp"), std::string::npos) << r.err;

  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("at 10100 click Label99\n", f);
    std::fclose(f);
  }
  r = RunReplay("bad-control", {script});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.txt line 1: the menu has no control Label99"), std::string::npos)
      << r.err;
  // This script is well formed and its fault shows only once the menu is there, so unlike a
  // refused command line it leaves a log, ended with reason "script" although the exit status is
  // 2.
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().Str("reason"), "script");

  r = RunReplay("bad-size", {"--size", "640by480", ScriptPath("play_default.txt")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;

  // This file is never created in the fresh folder, so the run must fail on opening it and name
  // it.
  r = RunReplay("no-script", {dir + "/nothere.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nothere.txt"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gm::testing
