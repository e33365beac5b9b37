// End to end: the player's own controls. Pause (its key, a pad's Start, the window losing the
// keyboard), mouse look, keys of the player's choosing, the volume and mute.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/image/image.h"
#include "replay_run.h"

namespace gm::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlay = "at 10100 click Label4\n";

// A settings folder holding text as its settings.ini.
std::string ConfigWith(const std::string& name, const std::string& text) {
  const std::string dir = FreshFolder("controls-config-" + name);
  std::ofstream(fs::path(dir) / "settings.ini", std::ios::binary) << text;
  return dir;
}

// White pixels (the overlay's text) in the rows from top to bottom of a screenshot.
int WhitePixelsInRows(const plat::Image& shot, int top, int bottom) {
  int white = 0;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      white += (shot.argb[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
  return white;
}

// The ghosts' places, tick after tick.
std::vector<std::vector<double>> GhostPlaces(const ReplayResult& r) {
  std::vector<std::vector<double>> places;
  for (const Event& e : r.Of("tick")) places.push_back(e.Numbers("ghosts"));
  return places;
}

TEST(ReplayControls, APauseStopsTheStepsAndTheGhostsWhereTheyStand) {
  const ReplayResult r = RunReplay("pause", {"--trace", ScriptPath("pause.txt")});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  // P, P; Start, Start on the pad; the focus lost, and the script's pause after it came back.
  const auto pauses = r.Of("pause");
  ASSERT_EQ(pauses.size(), 6u) << r.Log();
  const double asked[] = {10800, 11500, 12000, 12500, 13000, 13500};
  for (size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pauses[i].Num("paused"), i % 2 == 0 ? 1 : 0);
    EXPECT_GE(pauses[i].t, asked[i]);
    EXPECT_LT(pauses[i].t, asked[i] + 30);  // at the round loop's next pass
  }
  // Nothing moves while paused; both go on after.
  for (size_t i = 0; i < pauses.size(); i += 2) {
    for (const char* ev : {"step", "tick"}) {
      for (const Event& e : r.Of(ev)) {
        EXPECT_FALSE(e.t > pauses[i].t && e.t < pauses[i + 1].t) << ev << " at " << e.t;
      }
    }
  }
  EXPECT_GT(r.Of("step").back().t, pauses.back().t);
  EXPECT_GT(r.Of("tick").back().t, pauses.back().t);

  // PAUSED across the middle of the view, in the overlay's white.
  const plat::Image shot = plat::LoadImageFile(r.outDir + "/paused.png");
  EXPECT_GT(WhitePixelsInRows(shot, 230, 370), 4000);
}

TEST(ReplayControls, APauseTakesTheRoundOnFromWhereItStood) {
  // The same round with and without a second of pause.
  const std::string dir = FreshFolder("pause-scripts");
  const std::string walk = std::string(kPlay) + "at 10500 key Up down\nat 10700 key Up up\n";
  const std::string plainScript = dir + "/plain.txt", pausedScript = dir + "/paused.txt";
  std::ofstream(plainScript) << walk << "at 13000 end\n";
  std::ofstream(pausedScript) << walk
                              << "at 11000 key P down\nat 11050 key P up\n"
                                 "at 12000 key P down\nat 12050 key P up\nat 14000 end\n";
  const ReplayResult plain = RunReplay("pause-none", {"--trace", plainScript});
  const ReplayResult paused = RunReplay("pause-some", {"--trace", pausedScript});
  ASSERT_EQ(plain.status, 0) << plain.Log();
  ASSERT_EQ(paused.status, 0) << paused.Log();
  ASSERT_EQ(paused.Of("pause").size(), 2u) << paused.Log();
  ASSERT_TRUE(plain.Of("caught").empty()) << plain.Log();
  // Up to the pause the two rounds are the same; the ghosts' random turns stir in the clock's
  // time, so after it they choose their own ways, but the pause takes them on from where they
  // stood, one tick's 1.5 units at most, as many ticks a second as ever.
  const auto a = GhostPlaces(plain), b = GhostPlaces(paused);
  const auto ticks = paused.Of("tick");
  size_t before = 0;
  while (before + 1 < ticks.size() && ticks[before + 1].t < 11000) ++before;
  ASSERT_GT(before, 10u);
  for (size_t i = 0; i <= before; ++i) ASSERT_EQ(a[i], b[i]) << "tick " << i;
  const size_t after = before + 1;
  ASSERT_LT(after, b.size());
  EXPECT_GT(ticks[after].t, 12000);
  EXPECT_LT(ticks[after].t, 12000 + 50 + 11);
  for (size_t k = 0; k < b[after].size(); ++k)
    EXPECT_LE(std::abs(b[after][k] - b[before][k]), 1.5) << k;
  // Both played 2.9 s of round (the paused one over 3.9 s): the same number of ticks.
  EXPECT_NEAR(double(ticks.size()), double(plain.Of("tick").size()), 1);
  EXPECT_EQ(plain.Of("step").back().Numbers("cam"), paused.Of("step").back().Numbers("cam"));
}

TEST(ReplayControls, LosingTheKeyboardPausesUnlessTurnedOff) {
  const std::string script = std::string(kPlay) + "at 11000 focus lost\nat 11200 focus gained\n";
  const ReplayResult on = RunScriptOnMap("focus-on", "corridor_ghosts.mzr", script);
  ASSERT_EQ(on.status, 0) << on.Log();
  ASSERT_EQ(on.Of("pause").size(), 1u) << on.Log();  // and it stays paused
  EXPECT_EQ(on.Of("pause")[0].Num("paused"), 1);

  const std::string off = ConfigWith("focus-off", "[controls]\npause_on_focus_loss = false\n");
  const ReplayResult r =
      RunScriptOnMap("focus-off", "corridor_ghosts.mzr", script, {"--config-dir", off});
  ASSERT_EQ(r.status, 0) << r.Log();
  EXPECT_TRUE(r.Of("pause").empty()) << r.Log();

  // The end screens do not pause: the catch waits for Space anyway.
  const ReplayResult caught = RunScriptOnMap("focus-caught", "ghost_at_start.mzr",
                                             std::string(kPlay) +
                                                 "at 10500 focus lost\n"
                                                 "at 10600 key P down\n");
  ASSERT_EQ(caught.status, 0) << caught.Log();
  EXPECT_TRUE(caught.Of("pause").empty()) << caught.Log();
}

TEST(ReplayControls, MouseLookTurnsThroughTheStepWithinTheKeysLimits) {
  struct Case {
    const char* name;
    const char* settings;  // nullptr: none, mouse look off
    float firstTurn, tilt, secondTurn;
  };
  // 100 counts right would be 0.2 rad: a step turns 0.05 at most, as the Right key; 50 counts
  // up look up 0.01 at most, as Page Down; 10 counts at sensitivity 10 turn 0.02.
  const Case cases[] = {
      {"off", nullptr, 0, 0, 0},
      {"on", "[controls]\nmouse_look = true\n", -0.05f, 0.01f, -0.07f},
      {"inverted-slow",
       "[controls]\nmouse_look = true\nmouse_sensitivity = 5\nmouse_invert_y = 1\n", -0.05f, -0.01f,
       -0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--trace"};
    if (c.settings) args = {"--trace", "--config-dir", ConfigWith(c.name, c.settings)};
    args.push_back(ScriptPath("mouse_look.txt"));
    const ReplayResult r = RunReplay(std::string("mouse-") + c.name, args);
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    const std::vector<Event> steps = r.Of("step");  // kept: the search points into it
    auto at = [&](double t) {
      const Event* last = nullptr;
      for (const Event& e : steps)
        if (e.t <= t) last = &e;
      return last ? std::make_pair(float(last->Num("heading")), float(last->Num("pitch")))
                  : std::make_pair(-99.0f, -99.0f);
    };
    EXPECT_FLOAT_EQ(at(10590).first, c.firstTurn);
    EXPECT_FLOAT_EQ(at(10690).first, c.secondTurn);
    EXPECT_FLOAT_EQ(at(10790).second, c.tilt);
    // Paused, the mouse turns nothing.
    EXPECT_EQ(at(11490), at(11100));
    // Captured in live play, let go on each pause (the script's, the focus loss), taken again.
    const auto pointer = r.Of("pointer");
    if (!c.settings) {
      EXPECT_TRUE(pointer.empty());
      continue;
    }
    std::vector<double> captured;
    for (const Event& e : pointer) captured.push_back(e.Num("captured"));
    EXPECT_EQ(captured, (std::vector<double>{1, 0, 1, 0, 1}));
  }
}

TEST(ReplayControls, KeysOfThePlayersChoosingPlayAsTheDefaultsDid) {
  // walk_map1 with W for Up and A for Left: the same steps, step for step; Up no longer walks.
  const std::string keys = ConfigWith("wasd", "[keys]\nforward = W\nturn_left = A\n");
  const ReplayResult arrows = RunReplay("keys-arrows", {"--trace", ScriptPath("walk_map1.txt")});
  std::string script = ReadFile(ScriptPath("walk_map1.txt"));
  for (const auto& [from, to] : {std::pair{"key Up", "key W"}, std::pair{"key Left", "key A"}})
    for (size_t at; (at = script.find(from)) != std::string::npos;)
      script.replace(at, std::string(from).size(), to);
  const std::string wasdScript = FreshFolder("keys-wasd-script") + "/walk_wasd.txt";
  std::ofstream(wasdScript) << script;
  const ReplayResult wasd = RunReplay("keys-wasd", {"--trace", "--config-dir", keys, wasdScript});
  const ReplayResult unbound =
      RunReplay("keys-unbound", {"--trace", "--config-dir", keys, ScriptPath("walk_map1.txt")});
  ASSERT_EQ(arrows.status, 0) << arrows.Log();
  ASSERT_EQ(wasd.status, 0) << wasd.Log() << wasd.err;
  ASSERT_EQ(unbound.status, 0) << unbound.Log();
  EXPECT_TRUE(wasd.err.find("[keys]") == std::string::npos) << wasd.err;
  const auto a = arrows.Of("step"), b = wasd.Of("step");
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].line, b[i].line);
  EXPECT_FALSE(arrows.Of("coin").empty());
  const auto still = unbound.Of("step");
  ASSERT_FALSE(still.empty());
  EXPECT_EQ(still.front().Numbers("cam"), still.back().Numbers("cam"));

  // A bad line falls back with a line on stderr and the game plays on with the defaults.
  const std::string bad = ConfigWith("bad-keys", "[keys]\nforward = Warp\npause = P, Q, R\n");
  const ReplayResult r = RunReplay("keys-bad", {"--config-dir", bad, ScriptPath("walk_map1.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  EXPECT_NE(r.err.find("no key is named \"Warp\"; using Up"), std::string::npos) << r.err;
  EXPECT_FALSE(r.Of("coin").empty()) << "Up still walks";
}

TEST(ReplayControls, TheVolumeScalesEverySoundAndMMutesAndUnmutes) {
  // Full loudness logs as it always did; the volume scales every effect; M silences the Ding of
  // the first coin, M again brings the next ones back (walk_map1's walk, muted for a while).
  const ReplayResult loud = RunReplay("volume-default", {ScriptPath("walk_map1.txt")});
  ASSERT_EQ(loud.status, 0) << loud.Log();
  ASSERT_GT(loud.Of("sound").size(), 2u) << loud.Log();
  for (const Event& e : loud.Of("sound")) EXPECT_FALSE(e.Has("gain")) << e.line;

  const std::string script = FreshFolder("volume-script") + "/muted_walk.txt";
  std::ofstream(script) << ReadFile(ScriptPath("walk_map1.txt"))
                        << "at 10300 key M down\nat 10350 key M up\n"
                           "at 10700 key M down\nat 10750 key M up\n";
  const std::string half = ConfigWith("volume-half", "[sound]\nvolume = 50\n");
  const ReplayResult r = RunReplay("volume-half", {"--config-dir", half, script});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  const auto sounds = r.Of("sound");
  ASSERT_EQ(sounds.size(), loud.Of("sound").size()) << r.Log();
  for (const Event& e : sounds) {
    SCOPED_TRACE(e.line);
    EXPECT_FLOAT_EQ(float(e.Num("gain")), e.t > 10350 && e.t < 10700 ? 0.0f : 0.5f);
  }
  EXPECT_LT(sounds[1].t, 10700);  // the muted Ding
}

}  // namespace
}  // namespace gm::testing
