// Maps from outside the installed folder, end to end: the player's own maps folder joins the
// chooser (a name in both places is the player's), a map file given on the command line is
// chosen or played at once, and a map dropped on the menu or the game window is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "replay_run.h"

namespace gm::testing {
namespace {

namespace fs = std::filesystem;

// A settings folder that skips the splash, with the given maps in its Maps/ (the replay's player
// maps folder): pairs of a tests/replay/maps file and the name it takes.
fs::path ConfigWithMaps(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& maps,
                        const std::string& game = "") {
  const fs::path config = FreshFolder(name + "-config");
  std::ofstream(config / "settings.ini") << "[game]\nskip_splash = true\n" << game;
  fs::create_directories(config / "Maps");
  for (const auto& [file, as] : maps) fs::copy_file(MapPath(file), config / "Maps" / as);
  return config;
}

TEST(ReplayMaps, ThePlayersOwnMapsJoinTheChooserAndWinOverAnInstalledName) {
  // Hall.mzr in both places: the player's (two coins) is played, not the installed one.
  const fs::path mine =
      ConfigWithMaps("maps-own-hall", {{"two_coins.mzr", "Hall.mzr"}}, "map = Hall.mzr\n");
  const ReplayResult hall =
      RunReplay("maps-own-hall", {"--config-dir", mine.string(), ScriptPath("settings_play.txt")});
  ASSERT_EQ(hall.status, 0) << hall.Log() << hall.err;
  ASSERT_EQ(hall.Of("round").size(), 1u) << hall.Log();
  EXPECT_EQ(hall.Of("round")[0].Str("map"), "Hall.mzr");
  EXPECT_EQ(hall.Of("round")[0].Num("coins"), 2);

  // Zed.mzr sorts after the installed maps; chosen and played, it is remembered by its name and
  // found again in the player's folder.
  const fs::path zed = ConfigWithMaps("maps-own-zed", {{"ring.mzr", "Zed.mzr"}});
  const ReplayResult chosen = RunReplay(
      "maps-own-zed", {"--config-dir", zed.string(), ScriptPath("player_map_choose.txt")});
  ASSERT_EQ(chosen.status, 0) << chosen.Log() << chosen.err;
  ASSERT_EQ(chosen.Of("round").size(), 1u) << chosen.Log();
  EXPECT_EQ(chosen.Of("round")[0].Str("map"), "Zed.mzr");
  EXPECT_NE(ReadFile((zed / "settings.ini").string()).find("map = Zed.mzr\n"), std::string::npos);
  const ReplayResult again = RunReplay(
      "maps-own-zed-again", {"--config-dir", zed.string(), ScriptPath("settings_play.txt")});
  ASSERT_EQ(again.Of("round").size(), 1u) << again.Log() << again.err;
  EXPECT_EQ(again.Of("round")[0].Str("map"), "Zed.mzr");
  EXPECT_EQ(again.err, "");
}

TEST(ReplayMaps, AMapFileFromAnywhereIsChosenOrPlayedAtOnce) {
  const fs::path config = ConfigWithMaps("maps-file", {});
  // Chosen: PLAY names it and plays it.
  const ReplayResult chosen =
      RunReplay("maps-file-chosen", {"--config-dir", config.string(), "--map",
                                     MapPath("two_coins.mzr"), ScriptPath("settings_play.txt")});
  ASSERT_EQ(chosen.status, 0) << chosen.Log() << chosen.err;
  ASSERT_EQ(chosen.Of("round").size(), 1u) << chosen.Log();
  EXPECT_EQ(chosen.Of("round")[0].Str("map"), "two_coins.mzr");
  // A map from elsewhere is not remembered: it is no name in a maps folder.
  EXPECT_EQ(ReadFile((config / "settings.ini").string()).find("two_coins"), std::string::npos);

  // --play: the round starts with no click at all.
  const fs::path script = fs::path(FreshFolder("maps-file-script")) / "wait.txt";
  std::ofstream(script) << "at 1000 end\n";
  const ReplayResult played = RunReplay(
      "maps-file-play",
      {"--config-dir", config.string(), "--map", MapPath("ring.mzr"), "--play", script.string()});
  ASSERT_EQ(played.status, 0) << played.Log() << played.err;
  ASSERT_EQ(played.Of("round").size(), 1u) << played.Log();
  EXPECT_EQ(played.Of("round")[0].Str("map"), "ring.mzr");
  EXPECT_LT(played.Of("round")[0].t, 500);
}

TEST(ReplayMaps, ADroppedMapIsChosenInTheMenuAndPlayedFromTheNextRoundInPlay) {
  const fs::path config = ConfigWithMaps("maps-drop", {});
  const ReplayResult r =
      RunReplay("maps-drop", {"--config-dir", config.string(), ScriptPath("drop_maps.txt")});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 2u) << r.Log();
  EXPECT_EQ(rounds[0].Str("map"), "two_coins.mzr");
  EXPECT_EQ(r.Of("complete").size(), 1u) << r.Log();
  EXPECT_EQ(rounds[1].Str("map"), "ring.mzr");
  EXPECT_EQ(rounds[1].Num("coins"), 15) << "the ring's coins, not the corridor's";
  EXPECT_NE(r.err.find("notes.txt is not a map file (.mzr); ignored"), std::string::npos) << r.err;
}

TEST(ReplayMaps, RandomMazeShowsItsSeedAndPlaysTheSameMazeForTheSameSeed) {
  std::vector<std::string> mazes;
  for (const std::string run : {"maps-random-a", "maps-random-b"}) {
    const fs::path config = ConfigWithMaps(run, {});
    const ReplayResult r = RunReplay(run, {"--config-dir", config.string(), "--maze-seed", "4242",
                                           ScriptPath("random_maze.txt")});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    const auto maze = r.Of("maze");
    ASSERT_EQ(maze.size(), 1u) << r.Log();
    EXPECT_EQ(maze[0].Str("size"), "MEDIUM");
    EXPECT_EQ(maze[0].Num("seed"), 4242);
    ASSERT_EQ(r.Of("round").size(), 1u) << r.Log();
    EXPECT_EQ(r.Of("round")[0].Str("map"), "random-maze:MEDIUM");
    EXPECT_GT(r.Of("round")[0].Num("coins"), 100);
    mazes.push_back(ReadFile(r.outDir + "/random_start.png"));
    // The size chosen is remembered; RANDOM MAZE stays out of the chooser until asked for.
    const std::string settings = ReadFile((config / "settings.ini").string());
    EXPECT_NE(settings.find("random_maze_size = MEDIUM\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("random_mazes = false\n"), std::string::npos) << settings;
  }
  EXPECT_FALSE(mazes[0].empty());
  EXPECT_TRUE(mazes[0] == mazes[1]) << "the same seed, the same maze";
}

TEST(ReplayMaps, ACompleteRoundsTimeIsKeptAndShownWithShowTimes) {
  const fs::path config = FreshFolder("maps-times-config");
  std::ofstream(config / "settings.ini") << "[game]\nshow_times = true\n";
  const std::string script = ReadFile(ScriptPath("best_time.txt"));
  std::vector<std::string> lines;
  for (const char* run : {"maps-times-a", "maps-times-b"}) {
    const ReplayResult r =
        RunScriptOnMap(run, "two_coins.mzr", script, {"--config-dir", config.string()});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    const auto times = r.Of("time");
    ASSERT_EQ(times.size(), 1u) << r.Log();
    EXPECT_GT(times[0].Num("ms"), 500);
    lines.push_back(times[0].Str("line"));
  }
  EXPECT_EQ(lines[0].rfind("TIME 0:0", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" NEW BEST"), std::string::npos) << lines[0];
  // The same keys, the same time: the step clock is the same on every run.
  const std::string time = lines[0].substr(0, lines[0].find(" NEW BEST"));
  EXPECT_EQ(lines[1], time + " BEST " + time.substr(5));
  EXPECT_NE(ReadFile((config / "records.ini").string()).find("Map1.mzr = "), std::string::npos);

  // Without --config-dir no record is read or kept.
  const ReplayResult bare = RunScriptOnMap("maps-times-bare", "two_coins.mzr", script);
  EXPECT_TRUE(bare.Of("time").empty()) << bare.Log();
  EXPECT_EQ(bare.Of("complete").size(), 1u) << bare.Log();
}

}  // namespace
}  // namespace gm::testing
