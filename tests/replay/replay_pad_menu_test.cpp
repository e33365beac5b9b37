// End-to-end: the game played with a game controller (SDL's virtual one) and the menu worked
// with the keyboard only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay_run.h"

namespace gm::testing {
namespace {

// The records of the first round, steps included, up to the restart.
std::vector<std::string> FirstRound(const ReplayResult& r) {
  std::vector<std::string> lines;
  bool inRound = false;
  for (const Event& e : r.events) {
    if (e.ev == "restart") break;
    inRound = inRound || e.ev == "round";
    if (inRound) lines.push_back(e.line);
  }
  return lines;
}

TEST(ReplayPadAndMenuKeys, APadPlaysTheRoundExactlyAsTheKeysDo) {
  TempAppFolder app("pad-app");
  app.UseMapAsMap1(MapPath("corridor_ghosts.mzr"));
  const ReplayResult keys =
      RunReplay("pad-keys", {"--trace", "--app-dir", app.Path(), ScriptPath("catch_restart.txt")});
  const ReplayResult pad = RunReplay(
      "pad-pad", {"--trace", "--app-dir", app.Path(), ScriptPath("pad_catch_restart.txt")});
  ASSERT_EQ(keys.status, 0) << keys.Log();
  ASSERT_EQ(pad.status, 0) << pad.Log();

  // The d-pad and A in the menu start the round when the mouse click does; then the stick, the
  // d-pad and light touches under the dead zone steer step for step as the held keys: the same
  // steps, coins and catch at the same times.
  const std::vector<std::string> round = FirstRound(pad);
  ASSERT_FALSE(pad.Of("coin").empty()) << pad.Log();
  ASSERT_EQ(pad.Of("caught").size(), 1u) << pad.Log();
  EXPECT_EQ(round, FirstRound(keys));

  // A restarts the round; a walk stops when the pad is pulled out (its Up goes up with it), and
  // Back on the pad plugged in again leaves as Esc does.
  ASSERT_EQ(pad.Of("restart").size(), 1u) << pad.Log();
  const double unplugged = 14750;
  std::vector<double> x;
  for (const Event& s : pad.Of("step"))
    if (s.t > unplugged + 11) x.push_back(s.Numbers("cam").at(0));
  ASSERT_GT(x.size(), 10u);
  EXPECT_EQ(x.front(), x.back());
  double walked = 0;
  for (const Event& s : pad.Of("step"))
    if (s.t > 14700 && s.t <= unplugged + 11) walked = s.Numbers("cam").at(0) - 90;
  EXPECT_GT(walked, 0);
  EXPECT_EQ(pad.events.back().Str("reason"), "esc");
  EXPECT_TRUE(pad.Of("message").empty());
}

TEST(ReplayPadAndMenuKeys, AHeldAcrossRestartsStopsRestartingWhenLetGo) {
  TempAppFolder app("pad-held-app");
  app.UseMapAsMap1(MapPath("ghost_at_start.mzr"));
  const ReplayResult r =
      RunReplay("pad-held", {"--app-dir", app.Path(), ScriptPath("pad_held_a.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  // As with Space held on the keyboard: one restart a pass while A is down, none after.
  const auto restarts = r.Of("restart");
  EXPECT_GE(restarts.size(), 3u) << r.Log();
  EXPECT_LE(restarts.size(), 7u) << r.Log();
  EXPECT_LE(restarts.back().t, 10572);
  EXPECT_EQ(r.events.back().Str("reason"), "esc");
  EXPECT_LT(r.events.back().t, 11050);
}

TEST(ReplayPadAndMenuKeys, TheMenuWorkedWithKeysOnlyPlaysTheChosenMapWithTheChosenTextures) {
  TempAppFolder app("menu-keys-app");
  app.UseMapAsMap1(MapPath("two_coins.mzr"));
  app.AddMap(MapPath("ring.mzr"), "Ring");
  app.AddMap(MapPath("corridor_ghosts.mzr"), "Zed");
  const ReplayResult r =
      RunReplay("menu-keys", {"--app-dir", app.Path(), ScriptPath("menu_keys.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log();
  EXPECT_EQ(rounds[0].Str("map"), "Ring.mzr");
  EXPECT_EQ(rounds[0].Num("wall"), 5);
  EXPECT_EQ(rounds[0].Num("floor"), 1);
  EXPECT_EQ(rounds[0].Num("transparent"), 0);
  EXPECT_GE(rounds[0].t, 10900);
  EXPECT_EQ(r.events.back().Str("reason"), "esc");
}

// The keys go on from what the menu shows red, whatever lies under the pointer after a screen
// change: on the shipped maps the round starts on the last map chosen.
TEST(ReplayPadAndMenuKeys, AfterChoosingTheLastMapDownAndEnterPlayIt) {
  const ReplayResult r = RunReplay("menu-last-map", {ScriptPath("menu_last_map.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log();
  EXPECT_EQ(rounds[0].Str("map"), "Quick.mzr") << r.Log();
  EXPECT_EQ(r.events.back().Str("reason"), "esc");
}

// The splash: Space leaves it for the menu at once, Esc ends the game there; with no key the
// menu still comes after the splash's ten seconds (every other script).
TEST(ReplayPadAndMenuKeys, SpaceSkipsTheSplashAndEscQuitsIt) {
  const ReplayResult skip = RunReplay("splash-skip", {ScriptPath("splash_skip.txt")});
  ASSERT_EQ(skip.status, 0) << skip.Log();
  const auto menus = skip.Of("menu");
  ASSERT_EQ(menus.size(), 1u) << skip.Log();
  EXPECT_GE(menus[0].t, 1000) << skip.Log();
  EXPECT_LT(menus[0].t, 2000) << skip.Log();
  EXPECT_EQ(skip.events.back().ev, "end");

  const ReplayResult quit = RunReplay("splash-quit", {ScriptPath("splash_quit.txt")});
  ASSERT_EQ(quit.status, 0) << quit.Log();
  EXPECT_TRUE(quit.Of("menu").empty()) << quit.Log();
  ASSERT_FALSE(quit.events.empty());
  EXPECT_EQ(quit.events.back().ev, "end") << quit.Log();
  EXPECT_LT(quit.events.back().t, 2000) << quit.Log();

  const ReplayResult plain = RunReplay("splash-plain", {ScriptPath("menu_quit.txt")});
  ASSERT_FALSE(plain.Of("menu").empty()) << plain.Log();
  EXPECT_GE(plain.Of("menu")[0].t, 10000);
}

TEST(ReplayPadAndMenuKeys, StartAtTheFirstMenuScreenPlaysAndStartInPlayPauses) {
  const ReplayResult r = RunReplay("pad-menu-start", {ScriptPath("pad_menu_start.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log();
  EXPECT_GE(rounds[0].t, 10100);
  const auto pauses = r.Of("pause");
  ASSERT_EQ(pauses.size(), 1u) << r.Log();
  EXPECT_GE(pauses[0].t, 11000);
  EXPECT_EQ(r.events.back().ev, "end");
  EXPECT_EQ(r.events.back().Str("reason"), "esc") << r.Log();
  EXPECT_GE(r.events.back().t, 11500);
}

}  // namespace
}  // namespace gm::testing
